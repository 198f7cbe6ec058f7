// The accessibility checker with its default rules on a tagged 1,000-page
// file (a heading, a table of four rows and 40 lines of text on each page,
// each line its own marked-content sequence and structure element), beside
// MuPDF running every page of the same file into a bounding-box device.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>

#include "a11y/checker_run.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// The object numbers leave room for these counts. A page's elements take offsets 0 to 41 of its
// block of 100, so kLines may grow to 98 at most. Page and content objects must stay below 10000,
// where the elements begin; at 1,000 pages the last content object is 2009.
constexpr std::uint32_t kPages = 1000;
constexpr int kLines = 40;

// Objects: catalog 1, pages 2, font 3, root 4, Document 5; page p at
// 10 + 2p with its content after it; its elements from 10000 + 100p.
const cos::Bytes& checked_file() {
    // Built once, on the first call, and then shared. Both benchmarks make that call before their
    // timed loop, so building the file is not part of a measured time.
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf;
        // The catalog names a language and marks the file as tagged, but has no title and no
        // /Outlines. The benchmark's count of failed rules rests on that, so a change here can
        // change the number it expects.
        pdf.object(1,
                   "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked "
                   "true >> /Lang (en) >>");
        std::string kids;
        std::string sections;
        for (std::uint32_t p = 0; p < kPages; ++p) {
            const std::uint32_t page = 10 + 2 * p;
            const std::uint32_t first = 10000 + 100 * p;
            kids += fmt::format("{} 0 R ", page);
            sections += fmt::format("{} 0 R ", first);
            pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                         "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R "
                                         "/StructParents {} >>",
                                         page + 1, p));
            std::string content = fmt::format(
                "/H1 <</MCID 0>> BDC BT /F1 18 Tf 72 750 Td (Chapter {}) Tj ET EMC\n", p + 1);
            // TL sets the leading that the ' operator moves down by before it shows its string.
            // The first line therefore lands at 720 - 14 = 706 and the fortieth at 720 - 40 * 14 =
            // 160, clear of the rule at 40.
            content += "BT /F1 11 Tf 72 720 Td 14 TL\n";
            std::string elements = fmt::format("{} 0 R ", first + 1);
            for (int line = 1; line <= kLines; ++line) {
                content += fmt::format(
                    "/P <</MCID {}>> BDC (Line {} of page {}: ordinary words of a report) ' EMC\n",
                    line, line, p + 1);
                pdf.object(first + 1 + line,
                           fmt::format("<< /S /P /Pg {} 0 R /K {} >>", page, line));
                elements += fmt::format("{} 0 R ", first + 1 + line);
            }
            // The thin rule at the foot has no element, so it is marked as an artifact rather than
            // left as untagged content.
            content += "ET\n/Artifact BMC 72 40 468 1 re f EMC";
            pdf.stream(page + 1, "", content);
            pdf.object(first + 1, fmt::format("<< /S /H1 /Pg {} 0 R /K 0 >>", page));
            std::string rows;
            for (int row = 0; row < 4; ++row) {
                // {0} puts the one argument into all three cells, giving a header row and three
                // data rows. Rows and cells are direct dictionaries and use no object numbers.
                rows += fmt::format("<< /S /TR /K [<< /S /{0} >> << /S /{0} >> << /S /{0} >>] >> ",
                                    row == 0 ? "TH" : "TD");
            }
            elements += fmt::format("<< /S /Table /A << /Summary (s) >> /K [{}] >>", rows);
            pdf.object(first, fmt::format("<< /S /Sect /Pg {} 0 R /K [{}] >>", page, elements));
        }
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
        pdf.object(
            3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
        pdf.object(4, "<< /Type /StructTreeRoot /K 5 0 R >>");
        pdf.object(5, fmt::format("<< /S /Document /K [{}] >>", sections));
        // /Size must be above the highest object number. The last page's block starts at 109900
        // and its last line is 109941, so 110000 covers it.
        pdf.startxref(pdf.table(pdf.all_objects(),
                                fmt::format("/Size {} /Root 1 0 R", 10000 + 100 * kPages)));
        const std::string& text = pdf.str();
        return cos::Bytes(text.begin(), text.end());
    }();
    return bytes;
}

void BM_CheckerDefaultRules(benchmark::State& state) {
    // The shared bytes are copied because share_bytes takes its argument over. Opening happens
    // once, ahead of the loop, so only the checker run is timed.
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(checked_file())),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return state.SkipWithError("the file did not open");
    const a11y::CheckerOptions options = a11y::default_checker_rules();
    for (auto _ : state) {
        const a11y::CheckerReport report = a11y::run_accessibility_checker(*document, options);
        // Only the title and the bookmarks are missing.
        std::size_t failed = 0;
        for (const a11y::RuleResult& result : report.results) {
            failed += result.status == a11y::RuleStatus::Failed ? 1 : 0;
        }
        // This guards the measurement: if a change to the rules or to the file alters the result,
        // the benchmark reports an error instead of a time for different work.
        if (failed != 2) state.SkipWithError("an unexpected rule failed");
        benchmark::DoNotOptimize(report);
    }
}

void BM_MupdfBboxPages(benchmark::State& state) {
    const cos::Bytes& file = checked_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_register_document_handlers(ctx);
    // MuPDF reads this memory in place without owning it; the static file outlives the document.
    // The document holds its own reference to the stream, so ours can be dropped right after
    // opening.
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    fz_document* doc = fz_open_document_with_stream(ctx, "pdf", stream);
    fz_drop_stream(ctx, stream);
    for (auto _ : state) {
        const int count = fz_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i) {
            fz_page* page = fz_load_page(ctx, doc, i);
            fz_rect bounds = fz_empty_rect;
            // The device writes its result through this pointer, so bounds has to outlive it.
            // Closing the device comes before dropping it and before bounds is read.
            fz_device* device = fz_new_bbox_device(ctx, &bounds);
            fz_run_page(ctx, page, device, fz_identity, nullptr);
            fz_close_device(ctx, device);
            fz_drop_device(ctx, device);
            benchmark::DoNotOptimize(bounds);
            fz_drop_page(ctx, page);
        }
    }
    fz_drop_document(ctx, doc);
    fz_drop_context(ctx);
}

BENCHMARK(BM_CheckerDefaultRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfBboxPages)->Unit(benchmark::kMillisecond);

}  // namespace
