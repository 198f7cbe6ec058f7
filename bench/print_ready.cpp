// The print-ready PDF of a 1,000-page file, one page per sheet and 4-up,
// beside qpdf copying the same pages into a new file with object streams;
// and the sheet layout of 10,000 pages, which the print preview runs
// several times a frame.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "cos/open.hpp"
#include "print/print_ready_pdf.hpp"
#include "print/sheet_layout.hpp"

namespace {

using namespace ts;

// `pages` Letter pages, each with a line of text and a filled square.
std::string text_pages_file(int pages) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size(), body);
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Each page takes two numbers, the page and then its content stream. Page 0 is objects 4 and
    // 5, and the last of 1,000 pages is 2002 and 2003. The order of the calls in the loop below
    // must match.
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 4 + 2 * i);
    object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        object(
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources "
                        "<< /Font << /F1 3 0 R >> >> /Contents {} 0 R >>",
                        5 + 2 * i));
        // The page number makes each stream different and lets its length vary, so /Length is
        // computed from the finished text.
        const std::string content = fmt::format(
            "1 0 0 rg 72 72 100 100 re f BT /F1 12 Tf 72 720 Td (Page {} of the benchmark) Tj ET",
            i + 1);
        object(fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content));
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (const std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size() + 1, xref);
    return out;
}

const std::string& thousand_pages() {
    static const std::string file = text_pages_file(1000);
    return file;
}

// Selects pages 0 to count - 1 in document order. The indices are zero-based, unlike the page
// numbers printed in the text.
print::PrintJobSettings all_pages(int count, print::SheetLayout layout) {
    print::PrintJobSettings settings;
    for (int i = 0; i < count; ++i) settings.pages.push_back(static_cast<std::uint64_t>(i));
    settings.layout = layout;
    return settings;
}

void BM_PrintReadyPdf(benchmark::State& state) {
    const std::string& file = thousand_pages();
    // Opened once, before the loop, so only building the output is timed. The document is const
    // and serves all iterations.
    const cos::Document document =
        cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                           cos::OpenCredentials::password(), cos::kFullDecodeLimit)
            .value();
    // Argument 1 selects one page per sheet; any other value selects the 4-up layout, where 1,000
    // pages need 250 sheets at four each.
    const print::PrintJobSettings settings =
        all_pages(1000, state.range(0) == 1 ? print::SheetLayout{print::Single{}}
                                            : print::SheetLayout{print::Multiple{2, 2, 4}});
    for (auto _ : state) {
        auto bytes = print::build_print_ready_pdf(document, settings);
        if (!bytes) state.SkipWithError(bytes.error().message().c_str());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PrintReadyPdf)->ArgName("per_sheet")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_QpdfCopyPages(benchmark::State& state) {
    const std::string& file = thousand_pages();
    for (auto _ : state) {
        // Parsing the source is timed here, while BM_PrintReadyPdf opens its document before its
        // loop; keep this in mind when comparing the two. The source must also stay alive until
        // the write, since stream data of the copied pages may still be read from it.
        QPDF source;
        source.processMemoryFile("source", file.data(), file.size());
        QPDF target;
        target.emptyPDF();
        QPDFPageDocumentHelper into(target);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
            // The false appends the page at the end, which keeps the source order.
            into.addPage(page, false);
        }
        QPDFWriter writer(target);
        // Writing to memory keeps disk speed out of the figure. The buffer can be fetched only
        // after write() has finished.
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        benchmark::DoNotOptimize(writer.getBufferSharedPointer());
    }
}
BENCHMARK(BM_QpdfCopyPages)->Unit(benchmark::kMillisecond);

void BM_LayoutSheets(benchmark::State& state) {
    // Layout needs just the page sizes, so no document is opened. There is one size for each of
    // the 10,000 page indices in the settings.
    const std::vector<std::pair<double, double>> sizes(10'000, {612, 792});
    // The benchmark argument indexes this array: 0 is Single, 1 Multiple, 2 Booklet and 3 Labels.
    // Reordering it changes what the reported numbers mean.
    const print::SheetLayout layouts[] = {print::Single{}, print::Multiple{2, 2, 4},
                                          print::Booklet{}, print::Labels{}};
    const print::PrintJobSettings settings =
        all_pages(10'000, layouts[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state) {
        auto sheets = print::layout_sheets(sizes, settings);
        if (!sheets) state.SkipWithError(sheets.error().message().c_str());
        benchmark::DoNotOptimize(sheets);
    }
}
// DenseRange includes both ends, so 0 to 3 covers the four layouts. Its upper end must stay below
// the array's length, as the index is not checked.
BENCHMARK(BM_LayoutSheets)->ArgName("layout")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
