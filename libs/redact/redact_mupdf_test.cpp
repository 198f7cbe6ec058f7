// Pages written by MuPDF, rewritten under marks and read back by MuPDF: no
// glyph under a mark survives, the page looks the same outside the marks,
// and the count-only pass over the result finds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "fonts/mupdf_oracle_test_support.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/resource_dictionaries.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

// In points. MuPDF's y grows downwards and the marks' y upwards, so this height converts one to
// the other.
constexpr double kPageHeight = 792;
const char* const kDejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Three content streams: simple-font text and a filled rectangle; composite
// (CID) text with a kerned TJ; rotated text, a clipping path and a shading.
std::vector<std::string> content_parts() {
    // In the TJ array each four-digit group is one two-byte code, so five glyphs stand on each
    // side of the number. The -300 moves the second group right by 300/1000 of 18 points, 5.4
    // points. In the last part the fill is larger than its clip, so it shows only from 300 to 450
    // across and 480 to 580 up.
    return {
        "q 0 0 0 rg BT /F1 24 Tf 72 700 Td (Hello redaction) Tj ET\n"
        "0.2 0 0.8 rg 72 600 200 30 re f Q",
        "BT /F2 18 Tf 72 650 Td [<002B0048004F004F0052> -300 <003A00520055004F0047>] TJ ET",
        "q 0.7071 0.7071 -0.7071 0.7071 300 300 cm BT /F1 20 Tf 0 0 Td (Rotated words) Tj ET Q\n"
        "q 300 480 150 100 re W n 0 0.6 0 rg 250 450 300 200 re f Q\n"
        "q 100 100 200 100 re W n /Sh1 sh Q",
    };
}

// Corners as x0, y0, x1, y1 in page space with y upwards. The last mark cuts through an edge: the
// blue rectangle spans 72 to 272 by 600 to 630, so the mark takes its end from x 250 and leaves a
// strip above y 625.
const std::vector<cos::Rect> kRedactMarks = {
    {150, 690, 260, 730},  // "redaction"
    {110, 640, 150, 675},  // inside the composite line
    {305, 305, 330, 350},  // the rotated line
    {350, 520, 400, 560},  // inside the clipped fill
    {150, 120, 200, 180},  // inside the shading
    {250, 590, 300, 625},  // across the blue rectangle's end
};

cos::Bytes mupdf_page() {
    fonts::testing::MupdfPdfWriter writer;
    // The content names /F1 for its literal strings and /F2 for its hex strings, so these two
    // calls have to provide fonts under those names.
    writer.add_font(kDejaVuFile, false);
    writer.add_font(kDejaVuFile, true);
    writer.add_resource("Shading", "Sh1",
                        writer.add_object("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 "
                                          "100 300 100] /Function << /FunctionType 2 /Domain [0 1] "
                                          "/C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"));
    std::string content;
    // The newline keeps the last operator of one part apart from the first of the next, as they
    // are written as one content string here.
    for (const std::string& part : content_parts()) content += part + "\n";
    return writer.write(content);
}

struct MupdfGlyph {
    cos::Rect box;  // page space
};

// Reads the glyph boxes of the first page through MuPDF's structured text. It runs on the file
// before and after redaction, so both lists are made the same way and can be compared box by box.
std::vector<MupdfGlyph> redacted_mupdf_glyphs(const cos::Bytes& file) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    // The stream reads straight from `file` without a copy, and the document keeps its own
    // reference to the stream, which is why ours can be dropped at once.
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, 0);
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
    std::vector<MupdfGlyph> glyphs;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                const fz_rect r = fz_rect_from_quad(ch->quad);
                // Flipping swaps the two edges: a glyph from 70 to 94 below the top gets y0 = 792
                // - 94 = 698 and y1 = 792 - 70 = 722.
                glyphs.push_back({{r.x0, kPageHeight - r.y1, r.x1, kPageHeight - r.y0}});
            }
        }
    }
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return glyphs;
}

// More than a fifth of the glyph lies under one mark, both ways.
bool mostly_under_a_mark(const cos::Rect& g) {
    return std::ranges::any_of(kRedactMarks, [&](const cos::Rect& m) {
        // Without overlap the difference is zero or negative and fails the test below. For a glyph
        // 10 wide and 20 high, an overlap of 3 by 5 counts, as it exceeds 2 and 4; 3 by 4 does
        // not.
        const double ox = std::min(g.x1, m.x1) - std::max(g.x0, m.x0);
        const double oy = std::min(g.y1, m.y1) - std::max(g.y0, m.y0);
        return ox > 0.2 * (g.x1 - g.x0) && oy > 0.2 * (g.y1 - g.y0);
    });
}

std::size_t glyphs_under_marks(const std::vector<MupdfGlyph>& glyphs) {
    return static_cast<std::size_t>(std::ranges::count_if(
        glyphs, [](const MupdfGlyph& g) { return mostly_under_a_mark(g.box); }));
}

struct Page {
    cos::PageEntry entry;
    cos::Dictionary resources;
    std::vector<cos::Bytes> streams;
};

Page first_page(const cos::Document& document) {
    Page page{.entry = cos::collect_pages(document).at(0), .resources = {}, .streams = {}};
    page.resources = resolve_subdictionary(document, page.entry.dict, "Resources");
    const cos::SharedObject contents =
        cos::resolve_object(document, *dict_get(page.entry.dict, "Contents"));
    std::vector<cos::Object> refs;
    // Contents may be one stream or an array of them. The single case stores the reference and not
    // the resolved object, so the loop below handles both alike.
    if (const cos::Array* array = contents->as_array()) {
        refs = *array;
    } else {
        refs.push_back(*dict_get(page.entry.dict, "Contents"));
    }
    for (const cos::Object& ref : refs) {
        const cos::SharedObject stream = cos::resolve_object(document, ref);
        EXPECT_NE(stream->as_stream(), nullptr);
        // EXPECT lets the test go on, so an entry that isn't a stream is skipped before it would
        // be dereferenced.
        if (stream->as_stream() == nullptr) continue;
        page.streams.push_back(*cos::decode_stream(*stream->as_stream(), cos::kFullDecodeLimit));
    }
    return page;
}

// The original parts as separate streams, each replaced by its new bytes
// where the interpreter wrote some.
cos::Bytes redacted_file(cos::Document& document, RedactionReport& report) {
    const Page page = first_page(document);
    std::vector<cos::Bytes> parts;
    // The file holds the parts joined together, so they are taken from content_parts again. This
    // makes the interpreter work on several streams of one page.
    for (const std::string& part : content_parts()) parts.emplace_back(part.begin(), part.end());
    RedactionContext context = new_redaction_context(kRedactMarks, false, report);
    const RedactedContent result =
        redact_content_stream(document, context, parts, page.resources, cos::Matrix{});
    EXPECT_FALSE(result.error.has_value());
    EXPECT_FALSE(result.vertical_text);
    cos::Array contents;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty entry means that the interpreter left this part as it was, so the original
        // bytes are written. The entries line up with `parts` by index.
        const cos::Bytes& bytes = result.new_streams[i] ? *result.new_streams[i] : parts[i];
        contents.push_back(cos::Reference{
            cos::add_object(document, cos::Object(cos::new_flate_stream({}, bytes))), 0});
    }
    // A copy of the page dictionary is changed and stored under the same number and generation, so
    // references to the page still lead to it.
    cos::Dictionary dict = *cos::get_object(document, page.entry.number)->as_dict();
    cos::dict_set(dict, "Contents", cos::Object(std::move(contents)));
    cos::set_object(document, page.entry.number, page.entry.generation, std::move(dict));
    auto saved = cos::save_document(document, {});
    EXPECT_TRUE(saved.has_value());
    // A failed save is recorded above and gives empty bytes.
    return saved ? *saved : cos::Bytes{};
}

bool near_any(std::span<const cos::Rect> boxes, double x, double y) {
    return std::ranges::any_of(boxes, [&](const cos::Rect& m) {
        // Two points are added on each side, as the smoothed edge of a shape can colour pixels
        // just outside its box.
        return x >= m.x0 - 2 && x <= m.x1 + 2 && y >= m.y0 - 2 && y <= m.y1 + 2;
    });
}

// The boxes of the glyphs MuPDF found before and not after. A glyph goes
// whole, so the part of it outside a mark goes too.
std::vector<cos::Rect> removed_glyph_boxes(const std::vector<MupdfGlyph>& before,
                                           const std::vector<MupdfGlyph>& after) {
    std::vector<cos::Rect> removed;
    for (const MupdfGlyph& g : before) {
        // Glyphs are paired by place alone, within 0.01 on each edge. One that moved further
        // counts as removed.
        const bool kept = std::ranges::any_of(after, [&](const MupdfGlyph& h) {
            return std::abs(h.box.x0 - g.box.x0) < 0.01 && std::abs(h.box.y0 - g.box.y0) < 0.01 &&
                   std::abs(h.box.x1 - g.box.x1) < 0.01 && std::abs(h.box.y1 - g.box.y1) < 0.01;
        });
        if (!kept) removed.push_back(g.box);
    }
    return removed;
}

TEST(RedactMupdfPages, NothingUnderTheMarksSurvivesAndTheRestLooksTheSame) {
    const cos::Bytes original = mupdf_page();
    const std::vector<MupdfGlyph> before = redacted_mupdf_glyphs(original);
    // Without enough glyphs under the marks at the start, finding none at the end would prove
    // nothing.
    ASSERT_GT(glyphs_under_marks(before), 8u);  // the marks do cover text

    cos::Document document = cos::testing::open_pdf(original);
    RedactionReport report;
    const cos::Bytes redacted = redacted_file(document, report);
    EXPECT_QPDF_ACCEPTS(redacted);
    EXPECT_GT(report.glyphs_removed, 8u);
    EXPECT_EQ(report.paths_clipped, 2u);  // the clipped fill and the blue rectangle

    const std::vector<MupdfGlyph> after = redacted_mupdf_glyphs(redacted);
    EXPECT_EQ(glyphs_under_marks(after), 0u);
    // Glyphs covered by more than one unit go even below a fifth of their size.
    const std::vector<cos::Rect> removed = removed_glyph_boxes(before, after);
    // A glyph that moved would be in both lists and one that was added would be in `after`, so
    // either would make the sum too large.
    EXPECT_EQ(after.size() + removed.size(), before.size());
    EXPECT_LE(after.size(), before.size() - glyphs_under_marks(before));
    // Together with the line above this allows at most two extra losses: with 60 glyphs and 20 of
    // them under marks, 38 to 40 may remain. Adding 2 on the left avoids a subtraction that could
    // wrap around.
    EXPECT_GE(after.size() + 2, before.size() - glyphs_under_marks(before));

    render::fixtures::MupdfReference old_page(original);
    render::fixtures::MupdfReference new_page(redacted);
    const auto a = old_page.render(0, 1.0f);
    const auto b = new_page.render(0, 1.0f);
    // One index reads both images below, so the sizes have to agree first.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    std::size_t differing = 0;
    std::size_t inked_inside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // At scale 1 a pixel is one point, and its centre is compared with the boxes. Row 0 is
            // the top of the page, so its centre lies at y = 791.5.
            const double px = x + 0.5;
            const double py = kPageHeight - (y + 0.5);
            // Rows follow each other with three bytes a pixel: in an image 612 wide, x = 2 in row
            // 1 starts at (612 + 2) * 3 = 1842.
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            const bool same = std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i]);
            // Pixels near a removed glyph are left out as well, since the part of it outside the
            // mark is gone and the images rightly differ there.
            if (!near_any(kRedactMarks, px, py) && !near_any(removed, px, py)) {
                differing += same ? 0 : 1;
            } else if (near_any(kRedactMarks, px, py) &&
                       std::ranges::any_of(kRedactMarks, [&](const cos::Rect& m) {
                           // The mark is shrunk by one point on each side. Pixels between this and
                           // the outer margin count for neither total, as edge smoothing may tint
                           // them.
                           return px > m.x0 + 1 && px < m.x1 - 1 && py > m.y0 + 1 && py < m.y1 - 1;
                       })) {
                const bool white = b.rgb[i] == 255 && b.rgb[i + 1] == 255 && b.rgb[i + 2] == 255;
                inked_inside += white ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(inked_inside, 0u);  // nothing at all is painted inside the marks

    // The verification pass over what was written.
    cos::Document reread = cos::testing::open_pdf(redacted);
    // The streams now come decoded from the saved file, so this checks what was written and not
    // what was held in memory.
    const Page page = first_page(reread);
    RedactionReport unused;
    // The same marks are used with the flag set to true, for counting. Nothing may be found, and
    // the report has to stay as it was created.
    RedactionContext context = new_redaction_context(kRedactMarks, true, unused);
    const RedactedContent counted =
        redact_content_stream(reread, context, page.streams, page.resources, cos::Matrix{});
    EXPECT_EQ(counted.found_count, 0u);
    EXPECT_EQ(unused, RedactionReport{});
}

}  // namespace
}  // namespace ts::redact
