// Rewriting one paragraph of a page of 1,000 paragraphs (rewrite_paragraph:
// reading the content, the new block, splicing and storing the page) beside
// MuPDF's pdf_filter_page_contents of the same page, one full rewrite of its
// content. Opening the file and reading its paragraphs are not timed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "mupdf_filter_page.hpp"

namespace {

using namespace ts;

std::string page_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 7000] /Resources << /Font << "
               "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 "
               "0 R >>");
    std::string content;
    for (int i = 0; i < 1000; ++i) {
        // Paragraphs far enough apart to stay regions of their own.
        content +=
            fmt::format("BT /F1 9 Tf 36 {} Td (Paragraph {} of the page: some words) Tj ET\n",
                        6980 - i * 6.9, i);
    }
    pdf.stream(4, "", content);
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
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

void BM_RewriteParagraphOf1000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document document = open();
        const auto paragraphs = edit::read_paragraphs(document, 0).value();
        state.ResumeTiming();
        auto done = edit::rewrite_paragraph(document, 0, paragraphs, 500,
                                            std::string("The new text of this paragraph"), {});
        if (!done) state.SkipWithError(done.error().message().c_str());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_RewriteParagraphOf1000)->Unit(benchmark::kMillisecond);

void BM_MupdfFilterPageContentsOf1000(benchmark::State& state) {
    bench::time_mupdf_filter_page_contents(state, file());
}
BENCHMARK(BM_MupdfFilterPageContentsOf1000)->Unit(benchmark::kMillisecond);

}  // namespace
