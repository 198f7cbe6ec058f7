// Applying redactions to a whole document: 200 pages of 40 text lines, each
// page with one filled Redact mark over a word. One iteration opens the
// file, applies every mark and writes the whole file:
// - apply_redactions and save_document;
// - MuPDF's pdf_redact_page on every page (black boxes) and
//   pdf_write_document with garbage collection 3 and compression.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace {

using namespace ts;

constexpr std::uint32_t kPages = 200;
constexpr int kLines = 40;

// Builds the file once and keeps it for both benchmarks. MuPDF reads straight from this buffer, so
// it has to stay alive while a document is open.
const cos::Bytes& marked_file() {
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (std::uint32_t p = 0; p < kPages; ++p) {
            // Each page takes three numbers: the page, its content and its Redact mark. Page 0 is
            // 10, 11 and 12, and page 199 is 607, 608 and 609, which makes /Size 610. Numbers 4 to
            // 9 stay unused.
            const std::uint32_t page = 10 + 3 * p;
            kids += fmt::format("{} 0 R ", page);
            pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                         "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R "
                                         "/Annots [{} 0 R] >>",
                                         page + 1, page + 2));
            // The ' operator moves down by the leading of 14 before it shows its text, so the
            // first baseline is 740 - 14 = 726 and the tenth is 726 - 9 * 14 = 600. The mark's y
            // range of 598 to 612 depends on these values.
            std::string content = "BT /F1 11 Tf 72 740 Td 14 TL\n";
            for (int line = 0; line < kLines; ++line) {
                content += fmt::format("(Line {} of page {}: words to keep and one secret) '\n",
                                       line, p + 1);
            }
            content += "ET";
            pdf.stream(page + 1, "", content);
            // The tenth line, "words to keep".
            pdf.object(page + 2,
                       "<< /Type /Annot /Subtype /Redact /Rect [150 598 240 612] /IC [0 0 0] >>");
        }
        // Written after the loop because /Kids is collected there. The builder takes explicit
        // object numbers, so the order of writing is free.
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
        pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + 3 * kPages)));
        const std::string& text = pdf.str();
        return cos::Bytes(text.begin(), text.end());
    }();
    return bytes;
}

void BM_ApplyRedactionsAndSave(benchmark::State& state) {
    const cos::SharedBytes file = cos::share_bytes(cos::Bytes(marked_file()));
    std::uint64_t applied = 0;
    for (auto _ : state) {
        // Every iteration needs a fresh document, because applying the marks changes it and a
        // second pass over the same one would not do the same work.
        auto document =
            cos::load_document(file, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        if (!document) {
            state.SkipWithError("the file did not open");
            return;
        }
        const auto report =
            redact::apply_redactions(*document, std::nullopt, redact::testing::xfa_removal());
        if (!report) {
            state.SkipWithError(redact::redaction_error_text(report.error()).c_str());
            return;
        }
        // Summed over all iterations, so the check after the loop tells a run that applied marks
        // from one that timed an empty pass.
        applied += report->marks_applied;
        const auto saved = cos::save_document(*document, {});
        benchmark::DoNotOptimize(saved);
    }
    if (applied == 0) state.SkipWithError("nothing was applied");
}

void BM_MupdfRedactAndSave(benchmark::State& state) {
    const cos::Bytes& file = marked_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // Swallows MuPDF's warnings, so that printing them does not enter the timing.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    int redacted = 0;
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // The document holds its own reference to the stream, so the local one can go at once.
        fz_drop_stream(ctx, stream);
        for (int i = 0; i < pdf_count_pages(ctx, doc); ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            // The 1 turns on black boxes, and the image method blanks just the covered pixels.
            pdf_redact_options options{1, PDF_REDACT_IMAGE_PIXELS};
            redacted += pdf_redact_page(ctx, doc, page, &options);
            fz_drop_page(ctx, &page->super);
        }
        // Starts at 1 MiB and grows as needed, so the result stays in memory.
        fz_buffer* buffer = fz_new_buffer(ctx, 1 << 20);
        fz_output* out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_options write = pdf_default_write_options;
        write.do_garbage = 3;
        write.do_compress = 1;
        pdf_write_document(ctx, doc, out, &write);
        // Closing finishes the output and flushes what is pending, so it must come before the
        // drop. The buffer goes after the output that writes into it.
        fz_close_output(ctx, out);
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buffer);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
    if (redacted == 0) state.SkipWithError("MuPDF redacted nothing");
}

BENCHMARK(BM_ApplyRedactionsAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfRedactAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
