// Redaction and sanitizing on the shapes of hostile or huge files, at a size
// given as the argument:
// - Apply Redactions with one mark over a page of N widgets, each its own
//   field, beside MuPDF's page redaction of the same page;
// - Sanitize (every kind) over a page tree whose /Kids lists one page (with
//   a comment and a form field) N times, beside MuPDF loading every page it
//   counts there;
// - the hidden-information inventory of a page that draws N small form
//   XObjects of its own resources (what flattening N comments leaves),
//   beside MuPDF drawing that page.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "xobject_page.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/hidden_inventory.hpp"
#include "redact/sanitize.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace {

using namespace ts;

cos::Bytes bytes_of(const std::string& text) { return cos::Bytes(text.begin(), text.end()); }

// Page 3 lists the mark 4 and the widgets 10.. (rows of 100 across the page).
cos::Bytes widgets_under_a_mark(std::int64_t count) {
    // Every widget is its own field, with /FT, /T and /V in the same dictionary, and is listed
    // both in the page's /Annots and in the form's /Fields.
    cos::testing::PdfBuilder pdf;
    std::string annots = "4 0 R ";
    std::string fields;
    for (std::int64_t i = 0; i < count; ++i) {
        // Numbers below 10 are left for the fixed objects, so /Size comes to 10 + count, one above
        // the last widget.
        const auto number = static_cast<std::uint32_t>(10 + i);
        const double x = 10 + static_cast<double>(i % 100) * 5;
        // Rows wrap after 150, so widget 15,000 lies on widget 0 again. The highest row starts at
        // 10 + 149 * 5 = 755, which keeps every widget on the page however large count is.
        const double y = 10 + static_cast<double>(i / 100 % 150) * 5;
        pdf.object(number, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f{}) "
                                       "/V (secret {}) /Rect [{} {} {} {}] /P 3 0 R >>",
                                       i, i, x, y, x + 4, y + 4));
        annots += fmt::format("{} 0 R ", number);
        fields += fmt::format("{} 0 R ", number);
    }
    pdf.object(
        1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] >> >>", fields));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                              "/Annots [{}] >>",
                              annots));
    // The mark covers the whole MediaBox and so every widget, which is what lets the benchmark
    // expect all the fields to go.
    pdf.object(4, "<< /Type /Annot /Subtype /Redact /Rect [0 0 612 792] >>");
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + count)));
    return bytes_of(pdf.str());
}

// /Kids and /Count both claim count pages, yet there is one page object. Work done per listed
// entry grows with count while the file's objects stay at six.
cos::Bytes one_kid_listed_often(std::int64_t count) {
    cos::testing::PdfBuilder pdf;
    std::string kids;
    for (std::int64_t i = 0; i < count; ++i) kids += "3 0 R ";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count));
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
               "/Annots [5 0 R 6 0 R] >>");
    pdf.stream(4, "", "BT /F1 12 Tf 72 700 Td (Text) Tj ET");
    pdf.object(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Contents (note) >>");
    // Reached both through /Annots of the page and through /Fields, so removing it touches two
    // lists.
    pdf.object(6,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (secret) "
               "/Rect [100 100 200 120] /P 3 0 R >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R"));
    return bytes_of(pdf.str());
}

// The forms differ in name and object number but not in content, so the cost comes from their
// number and not from what any one draws.
cos::Bytes flattened_comments(std::int64_t count) {
    cos::testing::PdfBuilder pdf;
    std::string xobjects;
    std::string content;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto number = static_cast<std::uint32_t>(10 + i);
        pdf.stream(number, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]",
                   "1 1 0 rg 0 0 10 10 re f");
        xobjects += fmt::format("/TSFl{} {} 0 R ", i, number);
        // q and Q confine the shift to one form. Sixty forms fill a row and 79 rows the grid: i =
        // 125 goes to x = 50, y = 20, and i = 4740 is back at the origin, so larger counts stack.
        // The name has to match the one put in xobjects.
        content +=
            fmt::format("q 1 0 0 1 {} {} cm /TSFl{} Do Q\n", i % 60 * 10, i / 60 % 79 * 10, i);
    }
    return bench::page_placing_xobjects(pdf, xobjects, content, count);
}

// Copies the bytes, so the caller can open the same file again and again. A file that does not
// load gives a new document instead of an error, so callers have to notice from their results.
cos::Document open(const cos::Bytes& bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    return document ? std::move(*document) : cos::new_document();
}

void BM_ApplyRedactionsOverWidgets(benchmark::State& state) {
    const cos::Bytes file = widgets_under_a_mark(state.range(0));
    for (auto _ : state) {
        // Redacting changes the document, so each iteration opens its own with the clock stopped.
        // The document is destroyed at the end of the loop body, which is timed.
        state.PauseTiming();
        cos::Document document = open(file);
        state.ResumeTiming();
        const auto report =
            redact::apply_redactions(document, std::nullopt, redact::testing::xfa_removal());
        if (!report || report->fields_removed != static_cast<std::uint64_t>(state.range(0))) {
            state.SkipWithError("the widgets were not all removed");
            return;
        }
    }
}

// Opens and drops the document inside the timed loop, so those costs are part of every MuPDF
// figure here. work borrows ctx and doc and has to drop the pages it loads before it returns,
// because the document goes right after. file is read in place and has to outlive the call.
template <typename Work>
void with_mupdf(benchmark::State& state, const cos::Bytes& file, Work work) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_drop_stream(ctx, stream);
        work(ctx, doc);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
}

void BM_MupdfRedactOverWidgets(benchmark::State& state) {
    // The temporary file is built once, before the loop, and lives until with_mupdf returns.
    with_mupdf(state, widgets_under_a_mark(state.range(0)), [](fz_context* ctx, pdf_document* doc) {
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        // Black boxes are asked for here and images are left alone. The mark is already in the
        // file, so no annotation is created.
        pdf_redact_options options{1, PDF_REDACT_IMAGE_NONE};
        benchmark::DoNotOptimize(pdf_redact_page(ctx, doc, page, &options));
        fz_drop_page(ctx, &page->super);
    });
}

void BM_SanitizeOneKidListedOften(benchmark::State& state) {
    const cos::Bytes file = one_kid_listed_often(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Sanitizing alters the document, so a fresh one is opened off the clock each time.
        cos::Document document = open(file);
        state.ResumeTiming();
        const auto removed = redact::sanitize_all_kinds(document);
        if (!removed) {
            // The message is a temporary string that lives until this statement ends, long enough
            // for SkipWithError to take it.
            state.SkipWithError(redact::redaction_error_text(removed.error()).c_str());
            return;
        }
    }
}

void BM_MupdfLoadOneKidListedOften(benchmark::State& state) {
    with_mupdf(state, one_kid_listed_often(state.range(0)), [](fz_context* ctx, pdf_document* doc) {
        // The count comes from the tree, so the loop loads the same page object under every index
        // up to it.
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = 0; i < pages; ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            fz_drop_page(ctx, &page->super);
        }
    });
}

void BM_InventoryOfFlattenedComments(benchmark::State& state) {
    // One document serves all iterations: it is const and taking stock leaves it as it was.
    // Opening it is not timed.
    const cos::Document document = open(flattened_comments(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(redact::find_hidden_information(document));
}

void BM_MupdfDrawFlattenedComments(benchmark::State& state) {
    with_mupdf(state, flattened_comments(state.range(0)), [](fz_context* ctx, pdf_document* doc) {
        fz_page* page = fz_load_page(ctx, &doc->super, 0);
        // The identity matrix gives one pixel per page unit, and the last argument 0 asks for a
        // pixmap without alpha, so the page is drawn on white.
        fz_pixmap* pixmap = fz_new_pixmap_from_page(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
    });
}

// The sizes rise by a factor of ten, so time that grows in step with N rises about tenfold from
// line to line, and a quadratic step shows as a hundredfold.
BENCHMARK(BM_ApplyRedactionsOverWidgets)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfRedactOverWidgets)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SanitizeOneKidListedOften)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
// The sizes match those of the MuPDF drawing below, so the figures pair up; 20,000 is past the
// 4,740 places of the grid, so forms overlap there.
BENCHMARK(BM_InventoryOfFlattenedComments)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfDrawFlattenedComments)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfLoadOneKidListedOften)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
