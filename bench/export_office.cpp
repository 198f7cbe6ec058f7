// Export of a 300-page text document (45 lines of body text and a small
// table on every page) to DOCX and to HTML, beside MuPDF's structured text
// of the same pages written as XHTML (fz_print_stext_page_as_xhtml). Both
// read the already-opened document; the two take turns in one loop, each
// timed on this thread's CPU clock. "docx_ratio" and "html_ratio" are ours
// over MuPDF's, per turn, the median.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/testing/cpu_time.hpp"
#include "engine/office_export.hpp"
#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using ts::base::testing::thread_cpu_seconds;

// Builds one PDF in memory, opens it once in the engine and once in MuPDF, then has both write it
// out turn by turn. page_content and text_document make the bytes; the engine session and
// MupdfXhtml each work from their own copy of them. Both opens finish before the loop, so they
// stay out of every counter. Ratios are collected per turn, which lets a slowdown lasting a whole
// turn touch both sides before the median is taken.
constexpr int kPages = 300;

// Everything is placed by absolute baseline: body lines step down by 12 from y 710 to 182 (i =
// 44), and the table rows by 14 from 150 to 108. More lines or a wider step would run the body
// text into the table.
std::string page_content(int page) {
    std::string content =
        "BT /F2 16 Tf 72 740 Td (Chapter " + std::to_string(page + 1) + ") Tj ET\n";
    for (int i = 0; i < 45; ++i) {
        content += "BT /F1 10 Tf 72 " + std::to_string(710 - 12 * i) + " Td (Line " +
                   std::to_string(i) +
                   " of the body text, long enough to fill most of a printed line.) Tj ET\n";
    }
    // No ruling lines are drawn: only the shared x positions (72, 222, 372) and baselines make
    // these twelve strings a table.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            content += "BT /F1 10 Tf " + std::to_string(72 + 150 * c) + " " +
                       std::to_string(150 - 14 * r) + " Td (Cell " + std::to_string(r) + "." +
                       std::to_string(c) + ") Tj ET\n";
    return content;
}

std::vector<std::uint8_t> text_document() {
    std::vector<ts::render::fixtures::TestPage> pages(kPages);
    for (int i = 0; i < kPages; ++i) {
        pages[static_cast<std::size_t>(i)].entries = "/MediaBox [0 0 612 792]";
        pages[static_cast<std::size_t>(i)].resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
            "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> >> >>";
        pages[static_cast<std::size_t>(i)].content = page_content(i);
    }
    return ts::render::fixtures::make_pdf(pages);
}

// MuPDF's structured text of every page written as XHTML into memory.
class MupdfXhtml {
  public:
    explicit MupdfXhtml(const std::vector<std::uint8_t>& bytes) {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        // The handlers have to be registered before the open call below, which looks up the PDF
        // one by its MIME type.
        fz_register_document_handlers(ctx_);
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx_, bytes.data(), bytes.size());
        fz_stream* stream = fz_open_buffer(ctx_, buffer);
        doc_ = fz_open_document_with_stream(ctx_, "application/pdf", stream);
        // The stream holds its own reference to the buffer and the document its own to the stream,
        // so dropping the local ones here leaves the data alive until the document goes.
        fz_drop_stream(ctx_, stream);
        fz_drop_buffer(ctx_, buffer);
    }
    ~MupdfXhtml() {
        // The document goes first because dropping it still needs the context.
        fz_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }
    // The class owns raw MuPDF pointers; a copy would drop them a second time.
    MupdfXhtml(const MupdfXhtml&) = delete;
    MupdfXhtml& operator=(const MupdfXhtml&) = delete;

    // Extracts the text of every page again on each call and returns the XHTML length in bytes.
    // The output buffer lives for one call only, and a MuPDF error leaves as a std::runtime_error.
    std::size_t write() {
        std::size_t written = 0;
        fz_buffer* buffer = nullptr;
        fz_output* out = nullptr;
        // fz_try is built on setjmp, so locals changed inside it must be marked with fz_var or
        // their values are unreliable after an error jumps out.
        fz_var(written);
        fz_var(buffer);
        fz_var(out);
        fz_try(ctx_) {
            buffer = fz_new_buffer(ctx_, 1 << 20);
            out = fz_new_output_with_buffer(ctx_, buffer);
            fz_print_stext_header_as_xhtml(ctx_, out);
            const int pages = fz_count_pages(ctx_, doc_);
            for (int i = 0; i < pages; ++i) {
                fz_stext_options options{};
                fz_stext_page* text = fz_new_stext_page_from_page_number(ctx_, doc_, i, &options);
                fz_print_stext_page_as_xhtml(ctx_, out, text, i + 1);
                fz_drop_stext_page(ctx_, text);
            }
            fz_print_stext_trailer_as_xhtml(ctx_, out);
            // Closing completes the output, so the buffer length is read only after it.
            fz_close_output(ctx_, out);
            written = buffer->len;
        }
        fz_always(ctx_) {
            // Either pointer is still null if the step creating it failed; the drop functions
            // accept that.
            fz_drop_output(ctx_, out);
            fz_drop_buffer(ctx_, buffer);
        }
        // By this point fz_always has released the buffer and the try frame is popped, so a C++
        // exception can leave without skipping MuPDF's cleanup.
        fz_catch(ctx_) { throw std::runtime_error(fz_caught_message(ctx_)); }
        return written;
    }

  private:
    fz_context* ctx_ = nullptr;
    fz_document* doc_ = nullptr;
};

// Takes a copy because nth_element reorders it. With three values it picks index 1, the middle
// one; with an even count it picks the upper of the two middle ones, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_ExportBesideMupdfXhtml(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = text_document();
    auto session =
        ts::engine::open_session(ts::engine::OpenContext{}, "book.pdf", std::nullopt,
                                 ts::cos::share_bytes(ts::cos::Bytes(bytes)), std::nullopt);
    if (!session) {
        state.SkipWithError(session.error().message().c_str());
        return;
    }
    MupdfXhtml mupdf(bytes);
    std::vector<double> docx_ratios, html_ratios;
    double docx_total = 0, html_total = 0, mupdf_total = 0;
    std::size_t docx_size = 0, html_size = 0, xhtml_size = 0;
    for (auto _ : state) {
        // Neighbouring intervals share a clock reading. Readings of 1.0, 1.3, 1.5 and 1.6 s give
        // 0.3 for DOCX, 0.2 for HTML and 0.1 for MuPDF, hence ratios 3 and 2. Building each export
        // job counts as part of its export.
        const double start = thread_cpu_seconds();
        const auto docx = ts::engine::export_document(ts::engine::office_export_job(*session),
                                                      ts::engine::ExportFormat::Docx);
        const double docx_end = thread_cpu_seconds();
        const auto html = ts::engine::export_document(ts::engine::office_export_job(*session),
                                                      ts::engine::ExportFormat::Html);
        const double html_end = thread_cpu_seconds();
        xhtml_size = mupdf.write();
        const double end = thread_cpu_seconds();
        // Checked after the last reading, so the test falls in none of the intervals.
        if (!docx || !html) {
            state.SkipWithError("the export failed");
            return;
        }
        docx_size = docx->bytes->size();
        html_size = html->bytes->size();
        // The floor keeps the division finite if the clock did not advance during MuPDF's turn.
        const double theirs = std::max(end - html_end, 1e-9);
        docx_total += docx_end - start;
        html_total += html_end - docx_end;
        mupdf_total += end - html_end;
        docx_ratios.push_back((docx_end - start) / theirs);
        html_ratios.push_back((html_end - docx_end) / theirs);
    }
    // The benchmark's own time column covers all three writers together; these counters split it.
    // Times are means per turn, sizes those of the last turn.
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["docx_ms"] = docx_total / iterations * 1e3;
    state.counters["html_ms"] = html_total / iterations * 1e3;
    state.counters["mupdf_ms"] = mupdf_total / iterations * 1e3;
    state.counters["docx_ratio"] = median(docx_ratios);
    state.counters["html_ratio"] = median(html_ratios);
    state.counters["docx_kb"] = static_cast<double>(docx_size) / 1024;
    state.counters["html_kb"] = static_cast<double>(html_size) / 1024;
    state.counters["xhtml_kb"] = static_cast<double>(xhtml_size) / 1024;
}
BENCHMARK(BM_ExportBesideMupdfXhtml)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
