// Group selection on a page of 5,000 placed images: page_object_list, the
// image walk it runs, and move_objects of 1,000 of them (check, copy, move,
// list again), beside MuPDF's pdf_filter_page_contents of the same page, one
// full rewrite of its content. Then one edit preview's work (copy, the text
// region taken out, incremental save) beside the incremental save of the
// unchanged copy, which writes nothing, and beside the save the preview
// needs: the copy with the page's content stream replaced by the preview's.
// Opening the file is not timed.
#include "edit/object_moves.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/page_images.hpp"
#include "edit/page_objects.hpp"
#include "edit/paragraph_preview.hpp"
#include "mupdf_filter_page.hpp"

namespace {

using namespace ts;

constexpr int kImages = 5000;

std::string page_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1000 1000] /Resources << /XObject << "
        "/Im1 5 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
        ">> /Contents 4 0 R >>");
    std::string content;
    for (int i = 0; i < kImages; ++i) {
        content += fmt::format("q 8 0 0 8 {} {} cm /Im1 Do Q\n", 10 * (i % 90), 10 * (i / 90));
    }
    content += "BT /F1 12 Tf 20 990 Td (The region a preview leaves out) Tj ET\n";
    pdf.stream(4, "", content);
    pdf.stream(5,
               "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
               "/BitsPerComponent 8",
               "\x80");
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

const std::string& file() {
    static const std::string text = page_file();
    return text;
}

cos::Document open() {
    return cos::load_document(cos::share_bytes(cos::Bytes(file().begin(), file().end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

void BM_PageObjectListOf5000(benchmark::State& state) {
    const cos::Document document = open();
    for (auto _ : state) {
        auto objects = edit::page_object_list(document, 0);
        if (!objects || objects->size() != kImages + 1) state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_PageObjectListOf5000)->Unit(benchmark::kMillisecond);

// The image walk alone, over the page's content parsed once outside the
// timing, as the listing runs it.
void BM_FindPageImagesOf5000(benchmark::State& state) {
    const cos::Document document = open();
    const auto parsed = edit::parse_page(document, 0);
    if (!parsed) {
        state.SkipWithError("the page did not parse");
        return;
    }
    for (auto _ : state) {
        auto images = edit::find_page_images(document, parsed->entry.dict, parsed->joined,
                                             parsed->operations);
        if (!images || images->size() != kImages) state.SkipWithError("walk failed");
        benchmark::DoNotOptimize(images);
    }
}
BENCHMARK(BM_FindPageImagesOf5000)->Unit(benchmark::kMicrosecond);

void BM_MoveObjects1000Of5000(benchmark::State& state) {
    std::vector<edit::ObjectKey> selection;
    for (std::uint64_t i = 0; i < 1000; ++i)
        selection.push_back({i * 5, edit::ObjectSource::Image});
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document document = open();
        state.ResumeTiming();
        auto moved = edit::move_objects(document, 0, selection, 10, -5);
        if (!moved) state.SkipWithError(moved.error().message().c_str());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_MoveObjects1000Of5000)->Unit(benchmark::kMillisecond);

void BM_MupdfFilterPageContentsOf5000(benchmark::State& state) {
    bench::time_mupdf_filter_page_contents(state, file());
}
BENCHMARK(BM_MupdfFilterPageContentsOf5000)->Unit(benchmark::kMillisecond);

void BM_PreviewWithoutParagraph(benchmark::State& state) {
    const cos::Document document = open();
    for (auto _ : state) {
        cos::Document copy = cos::copy_document(document);
        if (!edit::remove_paragraph_for_preview(copy, 0, 0)) state.SkipWithError("no preview");
        auto bytes = cos::save_update(copy, cos::SaveOptions{});
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PreviewWithoutParagraph)->Unit(benchmark::kMillisecond);

void BM_SaveUpdateOfUnchangedCopy(benchmark::State& state) {
    const cos::Document document = open();
    for (auto _ : state) {
        cos::Document copy = cos::copy_document(document);
        auto bytes = cos::save_update(copy, cos::SaveOptions{});
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SaveUpdateOfUnchangedCopy)->Unit(benchmark::kMillisecond);

// The preview's content is made once, outside the timing; each copy gets
// it as a new Flate stream in place of the page's one stream (object 4),
// written as the preview writes it, and is saved.
void BM_SaveUpdateOfPreviewContent(benchmark::State& state) {
    const cos::Document document = open();
    cos::Document previewed = cos::copy_document(document);
    if (!edit::remove_paragraph_for_preview(previewed, 0, 0)) {
        state.SkipWithError("no preview");
        return;
    }
    // The page list is kept: the contents entry points into it.
    const std::vector<cos::PageEntry> pages = cos::collect_pages(previewed);
    const cos::Object* contents = cos::dict_get(pages.front().dict, "Contents");
    const cos::Reference* ref = contents ? contents->as_ref() : nullptr;
    const cos::SharedObject stream = ref ? cos::get_object(previewed, ref->number) : nullptr;
    auto decoded = stream && stream->as_stream()
                       ? cos::decode_stream(*stream->as_stream(), cos::kMaxDecodeLimit)
                       : std::unexpected(cos::PdfError::decode("no preview stream"));
    if (!decoded) {
        state.SkipWithError("the preview has no content stream");
        return;
    }
    for (auto _ : state) {
        cos::Document copy = cos::copy_document(document);
        cos::set_object(copy, 4, 0, cos::Object(cos::new_flate_stream({}, *decoded)));
        auto bytes = cos::save_update(copy, cos::SaveOptions{});
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SaveUpdateOfPreviewContent)->Unit(benchmark::kMillisecond);

}  // namespace
