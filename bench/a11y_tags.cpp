// The tag text readers on a tagged 1,000-page file (a heading and 40 lines
// of text on each page, each line its own marked-content sequence):
// - tagged_headings over the whole file (it interprets every page that holds
//   a heading, once);
// - page_mcid_texts on every page;
// - MuPDF's fz_new_stext_page_from_page on every page of the same file.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>

#include "a11y/marked_text.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// Headings are numbered from 5000, so page and content objects, which end at 11 + 2p, must stay
// below that. With 1,000 pages the last one is 2009.
constexpr std::uint32_t kPages = 1000;
constexpr int kLines = 40;

// Objects: catalog 1, pages 2, font 3, root 4, Document 5; page p at
// 10 + 2p with its content after it; the heading of page p at 5000 + p.
const cos::Bytes& tagged_file() {
    // The lambda runs on the first call only, and each benchmark makes its first call outside its
    // timed loop. All three therefore read the same bytes without paying for building them.
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf;
        pdf.object(
            1,
            "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked true >> >>");
        std::string kids;
        std::string headings;
        for (std::uint32_t p = 0; p < kPages; ++p) {
            const std::uint32_t page = 10 + 2 * p;
            kids += fmt::format("{} 0 R ", page);
            // Only the headings become structure elements here. The 40 lines of a page carry an
            // MCID in the content but no element, so the tree holds 1,000 headings directly under
            // Document.
            headings += fmt::format("{} 0 R ", 5000 + p);
            pdf.object(page,
                       fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                   "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R >>",
                                   page + 1));
            std::string content = fmt::format(
                "/H1 <</MCID 0>> BDC BT /F1 18 Tf 72 750 Td (Chapter {}) Tj ET EMC\n", p + 1);
            // The ' operator moves down by the 14 set with TL and then shows its string, so one Td
            // before the loop places all the lines, from 706 down to 160.
            content += "BT /F1 11 Tf 72 720 Td 14 TL\n";
            for (int line = 1; line <= kLines; ++line) {
                // MCIDs 1 to 40 follow the heading's 0, which keeps them unique within the page.
                // They start again on the next page, so an MCID means something only together with
                // its page.
                content += fmt::format(
                    "/P <</MCID {}>> BDC (Line {} of page {}: ordinary words of a report) ' EMC\n",
                    line, line, p + 1);
            }
            content += "ET";
            pdf.stream(page + 1, "", content);
            // /Pg names the page in which MCID 0 is to be looked up. Without it the number would
            // be ambiguous, since each page has an MCID 0.
            pdf.object(5000 + p, fmt::format("<< /S /H1 /P 5 0 R /Pg {} 0 R /K 0 >>", page));
        }
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
        pdf.object(
            3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
        pdf.object(4, "<< /Type /StructTreeRoot /K 5 0 R >>");
        pdf.object(5, fmt::format("<< /S /Document /P 4 0 R /K [{}] >>", headings));
        // Headings end at 5999, so a /Size of 6000 is just above the highest object number.
        // Objects numbered beyond the headings would need a larger one.
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 5000 + kPages)));
        const std::string& text = pdf.str();
        return cos::Bytes(text.begin(), text.end());
    }();
    return bytes;
}

std::optional<cos::Document> open_tagged() {
    // Works on a copy of the shared bytes, so each benchmark gets a document of its own. A failed
    // load comes back as nullopt, which the callers turn into a skipped benchmark.
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(tagged_file())),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return std::nullopt;
    return std::move(*document);
}

void BM_TaggedHeadings(benchmark::State& state) {
    const auto document = open_tagged();
    if (!document) return state.SkipWithError("the file did not open");
    for (auto _ : state) {
        const auto headings = a11y::tagged_headings(*document);
        // One heading per page is expected, 1,000 in all. A reader that lost some would otherwise
        // look faster than it is.
        if (headings.size() != kPages) state.SkipWithError("a heading is missing");
        benchmark::DoNotOptimize(headings);
    }
}

void BM_PageMcidTexts(benchmark::State& state) {
    const auto document = open_tagged();
    if (!document) return state.SkipWithError("the file did not open");
    // The page list is collected once, before timing, so the loop measures the text reading and
    // not the walk through the page tree.
    const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
    for (auto _ : state) {
        std::size_t texts = 0;
        for (const cos::PageEntry& page : pages)
            texts += a11y::page_mcid_texts(*document, page.dict).size();
        // Each page gives 41 texts, the heading and 40 lines, so a full pass must count 1,000 * 41
        // = 41,000.
        if (texts != kPages * (kLines + 1)) state.SkipWithError("a text is missing");
        benchmark::DoNotOptimize(texts);
    }
}

void BM_MupdfStextPages(benchmark::State& state) {
    const cos::Bytes& file = tagged_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_register_document_handlers(ctx);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    // Opening stays outside the loop, as it does for the other two benchmarks. The stream reads
    // the static bytes in place, and the document keeps its own reference to it after ours is
    // dropped.
    fz_document* doc = fz_open_document_with_stream(ctx, "pdf", stream);
    fz_drop_stream(ctx, stream);
    for (auto _ : state) {
        const int count = fz_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i) {
            fz_page* page = fz_load_page(ctx, doc, i);
            // The null options ask for MuPDF's default text extraction. The text page is owned
            // here and freed in each round, so memory does not grow with the number of pages.
            fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
            benchmark::DoNotOptimize(text);
            fz_drop_stext_page(ctx, text);
            fz_drop_page(ctx, page);
        }
    }
    fz_drop_document(ctx, doc);
    fz_drop_context(ctx);
}

BENCHMARK(BM_TaggedHeadings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageMcidTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfStextPages)->Unit(benchmark::kMillisecond);

}  // namespace
