// The redaction interpreter over one page of 10,000 text runs with one mark
// across a few of them: the rewrite and the count-only pass, beside MuPDF's
// pdf_redact_page with a Redact annotation over the same rectangle. Each
// iteration of all three opens the file from memory and reads the page's
// content first, so the figures compare whole page redactions.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/resource_dictionaries.hpp"

namespace {

using namespace ts;

// In user space with y upwards this covers three text lines of page_file, at baselines 404, 416
// and 428. Of those, the run at x = 120 lies inside. Run 321, for example, sits at x = 20 + 1 *
// 100 = 120 and y = 20 + 32 * 12 = 404.
constexpr cos::Rect kMark{100, 400, 220, 430};

// 10,000 runs in 100 columns of text lines on a large page, Helvetica.
const cos::Bytes& page_file() {
    // Built on the first call and kept until the process ends, so all three benchmarks read the
    // same bytes, and MuPDF's memory stream can point into them without a copy.
    static const cos::Bytes bytes = [] {
        std::string content;
        for (int i = 0; i < 10'000; ++i) {
            // Ten runs share a line and the lines are 12 units apart. The last run, 9999, lands at
            // x = 920, y = 12008, which is why the page below is 1040 by 12040; moving the grid
            // means changing that size too.
            const int x = 20 + (i % 10) * 100;
            const int y = 20 + (i / 10) * 12;
            // The TJ array splits the run into two strings with a kern of -20 between them, which
            // at size 10 moves the second string 0.2 units to the right.
            content += "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(y) +
                       " Td [(Run ) -20 (" + std::to_string(i) + ")] TJ ET\n";
        }
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        pdf_document* doc = pdf_create_document(ctx);
        pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
        // This returns a borrowed reference owned by resources, so fonts has no drop of its own.
        pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
        fz_font* font = fz_new_base14_font(ctx, "Helvetica");
        // The _drop variant takes over the reference to the new font object, so nothing is left to
        // release but the fz_font itself.
        pdf_dict_puts_drop(ctx, fonts, "F1",
                           pdf_add_simple_font(ctx, doc, font, PDF_SIMPLE_ENCODING_LATIN));
        fz_drop_font(ctx, font);
        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
        // Adding creates the page object but does not link it into the page tree; the insert at -1
        // appends it, which makes it page 0 of this empty document.
        pdf_obj* page =
            pdf_add_page(ctx, doc, fz_make_rect(0, 0, 1040, 12040), 0, resources, buffer);
        pdf_insert_page(ctx, doc, -1, page);
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, resources);
        fz_drop_buffer(ctx, buffer);
        fz_buffer* out_buffer = fz_new_buffer(ctx, 1 << 20);
        fz_output* out = fz_new_output_with_buffer(ctx, out_buffer);
        pdf_write_options options = pdf_default_write_options;
        pdf_write_document(ctx, doc, out, &options);
        // Closing flushes what the output still holds, so it has to come before the buffer is
        // read.
        fz_close_output(ctx, out);
        fz_drop_output(ctx, out);
        unsigned char* data = nullptr;
        const std::size_t size = fz_buffer_storage(ctx, out_buffer, &data);
        // data points into out_buffer, so the bytes are copied out before the buffer is dropped.
        cos::Bytes file(data, data + size);
        fz_drop_buffer(ctx, out_buffer);
        pdf_drop_document(ctx, doc);
        fz_drop_context(ctx);
        return file;
    }();
    return bytes;
}

// Both interpreter benchmarks run this body and differ only in count_only, so opening, resolving
// and decoding weigh the same in each figure.
void redact_with_interpreter(benchmark::State& state, bool count_only) {
    const cos::SharedBytes file = cos::share_bytes(page_file());
    std::uint64_t changed = 0;
    for (auto _ : state) {
        auto document =
            cos::load_document(file, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        // at(0) throws if no page was collected, and the entry is copied out because the collected
        // list is a temporary.
        const cos::PageEntry page = cos::collect_pages(*document).at(0);
        const cos::Dictionary resources =
            redact::resolve_subdictionary(*document, page.dict, "Resources");
        const cos::SharedObject contents =
            cos::resolve_object(*document, *dict_get(page.dict, "Contents"));
        // page_file gives the page a single content stream, so Contents resolves to a stream and
        // not to an array, and the list has one entry.
        const std::vector<cos::Bytes> streams{
            *cos::decode_stream(*contents->as_stream(), cos::kFullDecodeLimit)};
        // A fresh report for each iteration keeps the counts from running on; the context is given
        // it here and it is read after the pass.
        redact::RedactionReport report;
        redact::RedactionContext context =
            redact::new_redaction_context({kMark}, count_only, report);
        const redact::RedactedContent result =
            redact::redact_content_stream(*document, context, streams, resources, cos::Matrix{});
        // The two counts are summed so that the check after the loop works for the rewrite and for
        // the count-only pass alike.
        changed += report.glyphs_removed + result.found_count;
    }
    // A mark that misses the text would still give a time, so the run is reported as an error
    // instead.
    if (changed == 0) state.SkipWithError("nothing was under the mark");
}

void BM_InterpreterRewrite(benchmark::State& state) { redact_with_interpreter(state, false); }
void BM_InterpreterCountOnly(benchmark::State& state) { redact_with_interpreter(state, true); }

void BM_MupdfRedactPage(benchmark::State& state) {
    const cos::Bytes& file = page_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // The empty callback keeps warnings off the console, where printing them would disturb the
    // timing and the output.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    int redacted = 0;
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // The document holds its own reference to the stream, so this one can go at once.
        fz_drop_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        // Created anew in every iteration, because the document is reopened each time and the file
        // from page_file carries no annotation.
        pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_REDACT);
        // MuPDF's annotation space has y growing downwards from the top.
        const float top = 12040;
        // The flip swaps the two y values: 400 to 430 from the bottom becomes 12040 - 430 = 11610
        // to 12040 - 400 = 11640 from the top. top has to equal the page height given in
        // page_file.
        pdf_set_annot_rect(ctx, annot,
                           fz_make_rect(kMark.x0, top - kMark.y1, kMark.x1, top - kMark.y0));
        // No black boxes are drawn and images are left alone, so the work is on the text.
        pdf_redact_options options{0, PDF_REDACT_IMAGE_NONE};
        redacted += pdf_redact_page(ctx, doc, page, &options);
        // Annotation, page and document are released in that order, inside the timed loop.
        pdf_drop_annot(ctx, annot);
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
    if (redacted == 0) state.SkipWithError("MuPDF redacted nothing");
}

BENCHMARK(BM_InterpreterRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpreterCountOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfRedactPage)->Unit(benchmark::kMillisecond);

}  // namespace
