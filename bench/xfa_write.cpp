// write_xfa_layout and cos::save_update of the large form's laid-out pages
// (about 100 pages, 5,000 fields) beside MuPDF loading the written file and
// running every page into a bounding-box device: writing the form should
// cost at most what reading its pages back costs.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "xfa/datasets.hpp"
#include "xfa/page_writer.hpp"
#include "xfa/pagination.hpp"
#include "xfa/template_parser.hpp"
#include "xfa_large_form.hpp"

namespace {

using namespace ts;

// A saved empty document, loaded, so that the update has a file to follow.
cos::Document empty_saved_document() {
    auto bytes = cos::save_document(cos::new_document(), cos::SaveOptions{});
    // If saving or loading fails, the caller still gets a usable document, a new one with no file
    // behind it.
    if (!bytes) return cos::new_document();
    auto loaded =
        cos::load_document(cos::share_bytes(std::move(*bytes)),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    return loaded ? std::move(*loaded) : cos::new_document();
}

// An empty error means that the form is valid, so callers test the string before they use the
// form.
struct LaidOutLargeForm {
    xfa::LaidOutForm form;
    std::string error;
};

// Runs parsing and layout once, outside the timed loops, and turns a failure of any step into a
// message. Both benchmarks use it, so they deal with the same pages.
LaidOutLargeForm lay_out_large_form() {
    const auto parsed = xfa::parse_xfa_template(bench::large_form_text());
    const auto data = xfa::parse_xfa_datasets(bench::large_data_text());
    if (!parsed || !data) return {{}, "the form did not parse"};
    auto laid = xfa::lay_out_xfa_pages(*parsed, &*data);
    if (!laid) return {{}, laid.error().message()};
    return {std::move(*laid), ""};
}

// Writes the pages into a copy, leaving the base as it was, so repeated calls start from the same
// document. An error from either the layout writer or the save comes back as its message. The copy
// is part of the time in BM_WriteXfaLayoutAndSave, where the base is an almost empty document.
std::expected<cos::Bytes, std::string> write_form(const cos::Document& base,
                                                  const xfa::LaidOutForm& form) {
    cos::Document document = cos::copy_document(base);
    auto written = xfa::write_xfa_layout(document, form.pages);
    if (!written) return std::unexpected(written.error().message());
    auto saved = cos::save_update(document, cos::SaveOptions{});
    if (!saved) return std::unexpected(saved.error().message());
    return std::move(*saved);
}

void BM_WriteXfaLayoutAndSave(benchmark::State& state) {
    const LaidOutLargeForm laid = lay_out_large_form();
    if (!laid.error.empty()) return state.SkipWithError(laid.error.c_str());
    const cos::Document base = empty_saved_document();
    for (auto _ : state) {
        auto bytes = write_form(base, laid.form);
        if (!bytes) return state.SkipWithError(bytes.error().c_str());
        state.counters["pages"] = static_cast<double>(laid.form.pages.size());
        // Decimal megabytes: 2,500,000 bytes show as 2.5.
        state.counters["MB"] = static_cast<double>(bytes->size()) / 1e6;
        benchmark::DoNotOptimize(bytes);
    }
}

// The file is written once before the loop, so only opening it, running its pages and releasing
// them are timed.
void BM_MupdfLoadAndRunPages(benchmark::State& state) {
    const LaidOutLargeForm laid = lay_out_large_form();
    if (!laid.error.empty()) return state.SkipWithError(laid.error.c_str());
    auto bytes = write_form(empty_saved_document(), laid.form);
    if (!bytes) return state.SkipWithError(bytes.error().c_str());
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // Handlers must be registered before the first open; without them the context knows no
    // document type.
    fz_register_document_handlers(ctx);
    for (auto _ : state) {
        // The buffer holds its own copy of the file, so each pass also pays for copying the bytes.
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes->data(), bytes->size());
        fz_stream* stream = fz_open_buffer(ctx, buffer);
        fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
        const int pages = fz_count_pages(ctx, doc);
        for (int p = 0; p < pages; ++p) {
            fz_page* page = fz_load_page(ctx, doc, p);
            fz_rect box = fz_empty_rect;
            // This device interprets the page's content and only gathers its bounds, with no
            // pixels painted. It writes through the pointer, so box must outlive it.
            fz_device* device = fz_new_bbox_device(ctx, &box);
            fz_run_page(ctx, page, device, fz_identity, nullptr);
            // Closing finishes the device's pending work and has to come before the drop.
            fz_close_device(ctx, device);
            fz_drop_device(ctx, device);
            fz_drop_page(ctx, page);
        }
        state.counters["pages"] = pages;
        // Document, stream and buffer are reference counted. Dropping the references held here in
        // each pass lets the memory go before the next file is opened.
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_drop_context(ctx);
}

BENCHMARK(BM_WriteXfaLayoutAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfLoadAndRunPages)->Unit(benchmark::kMillisecond);

}  // namespace
