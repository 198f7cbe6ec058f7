// A page and its marks written through MuPDF's own API (a simple and a
// composite font with a kerned TJ, Redact annotations and a comment made by
// pdf_create_annot), applied and saved here, and read back by qpdf and
// MuPDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "fonts/mupdf_oracle_test_support.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace ts::redact {
namespace {

// Page height in points, used to turn upward y into MuPDF's downward y and back.
constexpr float kTop = 792;
// The font must be installed at this path on the machine that runs the test.
const char* const kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The second mark starts at x 110 but its line at 72, so characters before it must survive on the
// same line.
const std::vector<cos::Rect> kMarkRects = {
    {150, 690, 260, 730},  // "redaction"
    {110, 640, 150, 675},  // inside the composite line
};

// Turns a rectangle with y upwards into MuPDF's page space with y downwards. The top edge y1
// becomes the smaller value: the first mark, y 690 to 730, becomes 62 to 102.
fz_rect page_space(const cos::Rect& r) {
    return fz_make_rect(static_cast<float>(r.x0), kTop - static_cast<float>(r.y1),
                        static_cast<float>(r.x1), kTop - static_cast<float>(r.y0));
}

// Works in two steps: the writer makes a page with text, then MuPDF opens those bytes to add the
// annotations and writes the file again. The first bytes are read in place, so they must last
// until the document is dropped.
cos::Bytes written_with_marks() {
    fonts::testing::MupdfPdfWriter writer;
    writer.add_font(kDejaVuPath, false);
    writer.add_font(kDejaVuPath, true);
    // The second line uses two-byte codes, five characters to a string. The -300 moves its second
    // string right by 300 / 1000 * 18 = 5.4 points.
    const std::vector<std::uint8_t> plain = writer.write(
        "BT /F1 24 Tf 72 700 Td (Hello redaction) Tj ET\n"
        "BT /F2 18 Tf 72 650 Td [<002B0048004F004F0052> -300 <003A00520055004F0047>] TJ ET\n");

    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, plain.data(), plain.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    for (const cos::Rect& mark : kMarkRects) {
        pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_REDACT);
        pdf_set_annot_rect(ctx, annot, page_space(mark));
        // Gives up only this reference; the annotation stays on the page.
        pdf_drop_annot(ctx, annot);
    }
    pdf_annot* note = pdf_create_annot(ctx, page, PDF_ANNOT_TEXT);
    // Lies wholly within the second mark, so it has to go when that mark is applied.
    pdf_set_annot_rect(ctx, note, page_space({115, 645, 135, 665}));
    pdf_set_annot_contents(ctx, note, "private remark");
    pdf_drop_annot(ctx, note);
    fz_drop_page(ctx, &page->super);

    fz_buffer* buffer = fz_new_buffer(ctx, 4096);
    fz_output* out = fz_new_output_with_buffer(ctx, buffer);
    pdf_write_options options = pdf_default_write_options;
    pdf_write_document(ctx, doc, out, &options);
    // Closing flushes what the output still holds, so it must come before the buffer is read.
    fz_close_output(ctx, out);
    fz_drop_output(ctx, out);
    unsigned char* data = nullptr;
    const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
    // The pointer leads into the buffer's own memory, so the bytes are copied out before the
    // buffer is dropped.
    cos::Bytes bytes(data, data + size);
    fz_drop_buffer(ctx, buffer);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return bytes;
}

// Character centres in page space, and the annotation count, as MuPDF reads
// the first page.
struct Reading {
    std::vector<std::pair<double, double>> centres;
    int annotations = 0;
};

Reading read_back(const cos::Bytes& file) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    Reading reading;
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
        ++reading.annotations;
    }
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, &page->super, nullptr);
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                const fz_rect r = fz_rect_from_quad(ch->quad);
                // Flips y back to upwards, so centres compare directly with kMarkRects.
                reading.centres.emplace_back((r.x0 + r.x1) / 2, kTop - (r.y0 + r.y1) / 2);
            }
        }
    }
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return reading;
}

// Judges a character by its centre, with points on an edge outside. One covered by two marks would
// still count once.
std::size_t under_marks(const Reading& reading) {
    return static_cast<std::size_t>(std::ranges::count_if(reading.centres, [](const auto& c) {
        return std::ranges::any_of(kMarkRects, [&](const cos::Rect& m) {
            return c.first > m.x0 && c.first < m.x1 && c.second > m.y0 && c.second < m.y1;
        });
    }));
}

TEST(ApplyMupdfMarks, MarksMadeByMupdfAreAppliedAndTheRestKept) {
    const cos::Bytes original = written_with_marks();
    const Reading before = read_back(original);
    ASSERT_EQ(before.annotations, 3);
    // Makes sure there is something to remove; otherwise the checks after the redaction would hold
    // for a file left as it was.
    ASSERT_GT(under_marks(before), 0u);

    cos::Document document = cos::testing::open_pdf(original);
    // Given no page list, the call still applies both marks.
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
    EXPECT_EQ(applied->marks_applied, 2u);
    // This is the comment; the two marks have their own count.
    EXPECT_EQ(applied->annotations_removed, 1u);
    const auto saved = cos::save_document(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);

    const Reading after = read_back(*saved);
    EXPECT_EQ(after.annotations, 0);
    EXPECT_EQ(under_marks(after), 0u);
    // Shows that no character outside the marks was lost. The number under the marks cannot exceed
    // the total, so the unsigned difference does not wrap.
    EXPECT_EQ(after.centres.size(), before.centres.size() - under_marks(before));
    const cos::Bytes expanded =
        cos::testing::qpdf_transform(*saved, "--qdf --object-streams=disable --decode-level=all");
    const std::string text = cos::testing::text_of(expanded);
    EXPECT_EQ(text.find("private remark"), std::string::npos);
    // The closing parenthesis ties the search to the end of a literal string, as in the page's
    // first line.
    EXPECT_EQ(text.find("redaction)"), std::string::npos);
}

}  // namespace
}  // namespace ts::redact
