// Decorations on long documents: a watermark and a header with Bates numbers
// stamped on every page of a 1,000-page file and the file written, beside
// qpdf overlaying a one-page stamp onto the same file (process start and
// file writing included on both sides); and the listing of added items and
// decorations on 10,000 watermarked pages, which the engine runs at every
// refresh.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/added_items.hpp"
#include "edit/header_footer.hpp"
#include "edit/watermarks.hpp"

namespace {

using namespace ts;

// `pages` pages, each with its own small content stream of text and paths.
std::string document_text(int pages) {
    // Objects 1 to 3 are the catalog, the page tree and the font. Page i (from zero) is object 4 +
    // 2i and its content the object after it, so page 2 is object 8 with content 9. The kids list
    // and the loop below must use the same formula.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 4 + 2 * i);
    // The page size and the font resources sit on the root of the tree, and the pages inherit
    // them.
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] "
                              "/Resources << /Font << /F1 3 0 R >> >> >>",
                              kids, pages));
    pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        const auto page = static_cast<std::uint32_t>(4 + 2 * i);
        pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R >>", page + 1));
        pdf.stream(page + 1, "",
                   fmt::format("BT /F1 12 Tf 72 720 Td (Page {} of the report) Tj ET\n"
                               "0 0 1 rg 72 72 200 100 re f 1 0 0 RG 72 300 m 500 300 l S",
                               i + 1));
    }
    // The trailer's size is the highest object number plus one: with 1,000 pages the last content
    // is object 2003 and the size 2004.
    const std::uint32_t size = 4 + 2 * static_cast<std::uint32_t>(pages);
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size));
    pdf.startxref(xref);
    return pdf.str();
}

cos::Document open(const std::string& text) {
    return cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

// Page indexes count from zero, so the last one is count - 1.
std::vector<std::uint64_t> every_page(std::uint64_t count) {
    std::vector<std::uint64_t> pages(count);
    for (std::uint64_t i = 0; i < count; ++i) pages[i] = i;
    return pages;
}

const std::string& thousand_pages() {
    // Built once and shared, so the watermark, the header and the qpdf benchmarks all work on the
    // same file.
    static const std::string text = document_text(1000);
    return text;
}

void BM_WatermarkThousandPagesAndSave(benchmark::State& state) {
    const cos::Document original = open(thousand_pages());
    const auto pages = every_page(1000);
    edit::WatermarkSettings settings;
    settings.text = "CONFIDENTIAL";
    for (auto _ : state) {
        // Stamping changes the document, so each pass starts from a fresh copy; otherwise the
        // second pass would work on pages already stamped by the first. The copy is part of the
        // measured time.
        cos::Document document = cos::copy_document(original);
        if (!edit::add_watermark(document, pages, settings, false)) state.SkipWithError("refused");
        auto saved = cos::save_document(document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_WatermarkThousandPagesAndSave)->Unit(benchmark::kMillisecond);

void BM_HeaderThousandPagesAndSave(benchmark::State& state) {
    const cos::Document original = open(thousand_pages());
    const auto pages = every_page(1000);
    edit::HeaderFooterSettings settings;
    settings.texts[1] = "<<Page 1 of n>>";
    settings.texts[5] = "<<Bates Number#6#1#ACME##>>";
    for (auto _ : state) {
        cos::Document document = cos::copy_document(original);
        // The date is passed in as a constant, so the result does not depend on the day of the
        // run.
        if (!edit::add_header_footer(document, pages, settings, false, {2026, 3, 7})) {
            state.SkipWithError("refused");
        }
        auto saved = cos::save_document(document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_HeaderThousandPagesAndSave)->Unit(benchmark::kMillisecond);

// The yardstick: qpdf's overlay of a one-page stamp onto every page.
void BM_QpdfOverlayThousandPages(benchmark::State& state) {
    // The process id keeps parallel runs from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ts-bench-decorations-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // qpdf reads them.
    std::ofstream(dir / "in.pdf", std::ios::binary) << thousand_pages();
    std::ofstream(dir / "stamp.pdf", std::ios::binary) << document_text(1);
    // With --repeat=1, qpdf uses the stamp's only page again for every page after the first;
    // without it only page one would be stamped. The error output is discarded, so the exit code
    // alone tells how the run went.
    const std::string command = fmt::format(
        "qpdf '{0}/in.pdf' --overlay '{0}/stamp.pdf' --repeat=1 -- '{0}/out.pdf' 2>/dev/null",
        dir.string());
    for (auto _ : state) {
        const int code = std::system(command.c_str());
        // Any code but zero counts as a failure, including the 3 with which qpdf reports mere
        // warnings.
        if (code != 0) state.SkipWithError("qpdf failed");
    }
    // The directory is removed after the loop, since every pass reads the same two inputs and
    // overwrites the same output.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_QpdfOverlayThousandPages)->Unit(benchmark::kMillisecond);

void BM_ListAddedItemsTenThousandPages(benchmark::State& state) {
    // Building, opening and stamping the 10,000 pages happen once, before the loop, so the figure
    // holds the listing alone.
    cos::Document document = open(document_text(10000));
    edit::WatermarkSettings settings;
    settings.text = "DRAFT";
    // A refusal here keeps the loop below from running at all, so no time is reported for a
    // document without watermarks.
    if (!edit::add_watermark(document, every_page(10000), settings, false)) {
        state.SkipWithError("refused");
    }
    for (auto _ : state) {
        edit::AddedItems listed = edit::list_added_items(document);
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_ListAddedItemsTenThousandPages)->Unit(benchmark::kMillisecond);

}  // namespace
