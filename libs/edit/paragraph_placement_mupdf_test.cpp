// Replaced paragraphs as MuPDF sees them: the new text shows where the old
// text stood, wraps inside the page, keeps the letters of ligatures, and
// the file stays sound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/content_parser.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/text_regions.hpp"
#include "fonts/char_map.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::edit {
namespace {

using testing::mupdf_page_text;
using testing::open_pdf;
using testing::saved_bytes;

// Side of the square page in page units. It feeds the /MediaBox of the test pages and the
// right-edge check, so the two must change together.
constexpr int kPlacementPageSize = 300;

// Page units of the pixels darker than mid-grey, y up; empty when none.
struct InkBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
};

// Scans each pixel of page 0 and grows one box around the dark ones. Pixel positions are used
// directly as page units, which holds only while the page is rendered at one pixel per unit.
InkBox ink_box(const cos::Bytes& file) {
    const auto raster = testing::MupdfReference(file).render(0, 1);
    InkBox box;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            // Pixels lie row by row, three bytes each with no padding. The cast comes before the
            // product so that the index is worked out in std::size_t, not int.
            const std::uint8_t* p =
                &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            // All three channels must be below 128, so a saturated colour such as pure red does
            // not count as ink.
            if (p[0] >= 128 || p[1] >= 128 || p[2] >= 128) continue;
            // Raster rows count down from the top while page y counts up. With a height of 300,
            // row 47 gives py = 253 and the pixel covers y from 252 to 253.
            const double px = x, py = raster.height - y;
            // The first dark pixel seeds the box with y0 and y1 swapped. The min and max lines
            // below run for this pixel too and put them in order, so no separate case is needed.
            if (box.empty) box = {px, py, px + 1, py - 1, false};
            box.x0 = std::min(box.x0, px);
            box.x1 = std::max(box.x1, px + 1);
            box.y0 = std::min(box.y0, py - 1);
            box.y1 = std::max(box.y1, py);
        }
    }
    return box;
}

// Wrapping moves spaces and line breaks, so texts are compared without them. Only the space and
// the newline are dropped; a tab or carriage return would still make two texts differ.
std::string letters_of(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n') out += c;
    }
    return out;
}

struct Case {
    std::string_view name;
    std::string content;
    std::string new_text;  // empty: the region's own text, moved by nothing
    TextFormat format;
    bool keeps_place = true;  // the new text starts where the old did
};

// A page of 300 by 300 whose /F1 is Helvetica and /F2 Helvetica-Bold, both
// with "fi" at code 1 and "ffi" at code 2.
cos::Bytes placement_page_bytes(std::string_view content) {
    // The single {} takes the base font name. As the template is a variable and not a literal, it
    // has to go through fmt::runtime below.
    const std::string font =
        "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding << /Type /Encoding "
        "/BaseEncoding /WinAnsiEncoding /Differences [1 /fi /ffi] >> >>";
    // Objects are numbered by their place in this list, from 1: catalog, page tree, page, content
    // stream. The references such as 4 0 R depend on that order.
    cos::Document document = open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {0} {0}] /Resources << /Font "
                    "<< /F1 {1} /F2 {2} >> >> /Contents 4 0 R >>",
                    kPlacementPageSize, fmt::format(fmt::runtime(font), "Helvetica"),
                    fmt::format(fmt::runtime(font), "Helvetica-Bold")),
        testing::stream_body("", content),
    }));
    // The page is opened and saved before use, so the unedited bytes come from the same writer as
    // the edited ones they are compared with.
    return saved_bytes(document);
}

TEST(ParagraphPlacementBesideMupdf, TheNewTextStandsWhereTheOldDid) {
    TextFormat styled;
    // The range lies over the start of "New words" only, so the replacement is made of a styled
    // part and an unstyled rest.
    styled.style_ranges.push_back({{0, 3}, StandardFontChoice{true}, {}, {}, {}, {}, {}, {}});
    const std::string long_text =
        "A much longer replacement that cannot fit on one line of this narrow page, so it has "
        "to wrap onto several lines that all stay inside the page's right edge.";
    // The cases differ in which operators set position and size. A cm of -23 puts the baseline at
    // 250 - 23 = 227, and PDF does not list cm among the operators of a text object, so the cases
    // with it inside test tolerance. The scaling case doubles size 6 at 25 125 into size 12 at 50
    // 250. Under the text matrix, size 1 becomes 12 and a step of -1.2 becomes -14.4. In the
    // ligature case \002 and \001 are octal codes for ffi and fi.
    const Case cases[] = {
        {"under a cm before the text object",
         "q 1 0 0 1 0 -23 cm BT /F1 12 Tf 50 250 Td (Old words here) Tj ET Q",
         "New words",
         {}},
        {"under a cm inside the text object",
         "BT 1 0 0 1 0 -23 cm /F1 12 Tf 50 250 Td (Old words here) Tj ET",
         "New words",
         {}},
        {"under a cm inside the text object, with a styled part",
         "BT 1 0 0 1 0 -23 cm /F1 12 Tf 50 250 Td (Old words here) Tj ET", "New words", styled},
        {"under a scaling cm inside the text object",
         "BT 2 0 0 2 0 0 cm /F1 6 Tf 25 125 Td (Old words here) Tj ET",
         "New words",
         {}},
        {"two styles over three lines",
         "BT /F1 12 Tf 20 250 Td (The first line of a paragraph) Tj 0 -14 Td /F2 12 Tf (set in "
         "two styles that) Tj 0 -14 Td /F1 12 Tf (carries on here.) Tj ET",
         long_text,
         {}},
        {"two styles within the lines",
         "BT /F1 12 Tf 20 250 Td (The first line ) Tj /F2 12 Tf (with bold) Tj /F1 12 Tf ( in it) "
         "Tj 0 -14 Td (and a second line ) Tj /F2 12 Tf (also bold) Tj ET",
         long_text,
         {}},
        {"two styles within the lines, in a text object each",
         "BT /F1 12 Tf 20 250 Td (The first line ) Tj ET BT /F2 12 Tf 101.4 250 Td (with bold) Tj "
         "ET BT /F1 12 Tf 20 236 Td (and a second line) Tj ET",
         long_text,
         {}},
        {"two sizes over two lines",
         "BT /F1 12 Tf 20 250 Td (The first line of a paragraph) Tj 0 -14 Td /F1 10 Tf (in a "
         "smaller size) Tj ET",
         long_text,
         {}},
        {"two styles sized by the text matrix",
         "BT /F1 1 Tf 12 0 0 12 20 250 Tm (The first line of a paragraph) Tj 0 -1.2 Td /F2 1 Tf "
         "(set in two styles that) Tj 0 -1.2 Td /F1 1 Tf (carries on here.) Tj ET",
         long_text,
         {}},
        {"sized by the text matrix under a cm",
         "q 1 0 0 1 0 -23 cm BT /F1 1 Tf 12 0 0 12 20 250 Tm (Old words here) Tj ET Q",
         long_text,
         {}},
        {"an fi and an ffi ligature",
         "BT /F1 12 Tf 50 250 Td (E\\002cient \\001nish) Tj ET",
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Bytes before = placement_page_bytes(c.content);
        // Each case edits its own document, opened from the bytes that are also rendered for the
        // old ink, so both sides start from the same page.
        cos::Document document = open_pdf(std::string(before.begin(), before.end()));
        const auto regions = read_text_regions(document, 0);
        ASSERT_TRUE(regions.has_value() && !regions->empty());
        const std::string old_text = (*regions)[0].joined_text;
        // An empty new_text writes the region's own text back. The ligature case uses this: its
        // two glyphs must survive a rewrite that changes no letter.
        const std::string new_text = c.new_text.empty() ? old_text : c.new_text;
        auto done = edit_paragraph_text(document, 0, 0, new_text, c.format);
        ASSERT_TRUE(done.has_value()) << done.error().message();
        const cos::Bytes after = saved_bytes(document);
        const auto check = cos::testing::qpdf_check(after);
        EXPECT_EQ(check.exit_code, 0) << check.output;

        const std::string text = mupdf_page_text(after, 0);
        // The extracted text has line breaks wherever the replacement wrapped, so only the letters
        // and their order are compared.
        EXPECT_EQ(letters_of(text), letters_of(new_text)) << text;
        const InkBox old_ink = ink_box(before);
        const InkBox new_ink = ink_box(after);
        // An empty box has all its edges at 0, so the position checks below would mean nothing
        // without ink.
        ASSERT_FALSE(new_ink.empty);
        // The first line's top and left edge stay (within a stroke).
        EXPECT_NEAR(new_ink.y1, old_ink.y1, 3);
        EXPECT_NEAR(new_ink.x0, old_ink.x0, 3);
        // Ink must end at 299 or before, one unit short of the page edge. Text that ran on without
        // wrapping would be cut at the edge and reach 300.
        EXPECT_LE(new_ink.x1, kPlacementPageSize - 1);
        // Only long_text, at 155 characters, passes this limit; the short replacements stay on one
        // line. Its ink must reach more than 10 units below the old ink, even where the old
        // paragraph already had three lines.
        if (new_text.size() > 100) {
            EXPECT_LT(new_ink.y0, old_ink.y0 - 10) << "wrapped lines";
        }
    }
}

TEST(ParagraphPlacementBesideMupdf, LigaturesReadAsTheirLetters) {
    const cos::Bytes file = placement_page_bytes("BT /F1 12 Tf 50 250 Td (E\\002cient \\001nish) Tj ET");
    cos::Document document = open_pdf(std::string(file.begin(), file.end()));
    const auto regions = read_text_regions(document, 0);
    ASSERT_TRUE(regions.has_value() && regions->size() == 1);
    // Code 2 gives three letters and code 1 gives two: E + ffi + cient, then fi + nish. The
    // editor's reading is checked here and MuPDF's in the next line, both on the unedited page.
    EXPECT_EQ((*regions)[0].joined_text, "Efficient finish");
    EXPECT_EQ(letters_of(mupdf_page_text(file, 0)), "Efficientfinish");
}

// DejaVu Sans as a subset that lost the glyph of `dropped`: its loca entry
// is moved onto the next, so the glyph has no outline data (the glyph before
// it keeps its own, with trailing bytes no one reads).
std::vector<std::uint8_t> subset_without(char32_t dropped) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<std::uint8_t> program{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
    const fonts::SfntTables tables(program);
    const auto head = tables.data(fonts::sfnt_tag("head"));
    const auto loca = tables.data(fonts::sfnt_tag("loca"));
    // Glyph 0 stands for a character the font does not map, so the check below refuses it:
    // emptying entry 0 would not drop the wanted letter.
    const std::uint32_t glyph = fonts::CharMap::open(program)->glyph(dropped);
    EXPECT_TRUE(head && loca && glyph != 0);
    // The table views point into `program`, so the difference is the table's offset in the file.
    // The bytes are then changed in place; the vector must not be resized while the views are in
    // use.
    const std::size_t at = static_cast<std::size_t>(loca->data() - program.data());
    // Byte 50 of head holds indexToLocFormat: 1 means four-byte loca entries, 0 means two-byte
    // ones.
    const bool long_offsets = fonts::read_u16(*head, 50) == 1;
    const std::size_t size = long_offsets ? 4 : 2;
    // A glyph's length is the next loca entry minus its own. If the entries were 400 and 460, both
    // become 460 and the length is 0. The character map is untouched, so the letter still maps to
    // this glyph.
    for (std::size_t i = 0; i < size; ++i) {
        program[at + glyph * size + i] = program[at + (glyph + 1) * size + i];
    }
    return program;
}

// Decodes only the first content stream of page 0, so a search in the result sees nothing of any
// further streams.
std::string placement_content_of(const cos::Document& document) {
    return testing::decoded(document, testing::contents_of(document, 0).front());
}

// An embedded subset whose /Widths still list the code of a glyph it lost:
// text needing that glyph is written in a standard font, and MuPDF reads
// (and draws) every letter of it.
TEST(ParagraphFontBesideMupdf, ASubsetFontWritesOnlyTheGlyphsItHas) {
    // Object 7, the font program, is a null here and only holds the number that /FontFile2 refers
    // to. The real stream takes its place once the document is open.
    cos::Document document = open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {0} {0}] /Resources << /Font "
                    "<< /F1 5 0 R >> >> /Contents 4 0 R >>",
                    kPlacementPageSize),
        testing::stream_body("", "BT /F1 12 Tf 50 250 Td (Hello world) Tj ET"),
        fmt::format("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 "
                    "/LastChar 126 /Widths [{}] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R "
                    ">>",
                    [] {
                        std::string widths;
                        // One width for each code from 32 to 126, 95 in all. Code 122, the z, is
                        // among them, so /Widths alone does not show that its glyph is gone.
                        for (int i = 32; i <= 126; ++i) widths += "600 ";
                        return widths;
                    }()),
        "<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /FontBBox [0 -240 1000 "
        "960] /ItalicAngle 0 /Ascent 760 /Descent -240 /CapHeight 700 /StemV 80 /FontFile2 7 0 R "
        ">>",
        "null",
    }));
    cos::set_object(document, 7, 0, cos::Object(cos::new_flate_stream({}, subset_without(U'z'))));
    const cos::Bytes file = saved_bytes(document);

    struct Case {
        std::string_view text;
        bool own_font;
    };
    // "Hello word" needs only glyphs the subset still has; "Lazy world" needs the lost z. Both
    // start from the same saved bytes, so the first edit cannot affect the second.
    for (const Case c : {Case{"Hello word", true}, Case{"Lazy world", false}}) {
        SCOPED_TRACE(c.text);
        cos::Document edited = open_pdf(std::string(file.begin(), file.end()));
        const auto done = edit_paragraph_text(edited, 0, 0, c.text, {});
        ASSERT_TRUE(done.has_value()) << done.error().message();
        // The inner optional is filled only when the edit could not stay in the paragraph's own
        // font.
        EXPECT_EQ(done->has_value(), !c.own_font);
        const std::string content = placement_content_of(edited);
        // The resource name of the standard font must be absent when the own font served and
        // present when it did not.
        EXPECT_EQ(content.find("/TSEdHelv") == std::string::npos, c.own_font) << content;
        const cos::Bytes after = saved_bytes(edited);
        EXPECT_EQ(cos::testing::qpdf_check(after).exit_code, 0);
        EXPECT_EQ(letters_of(mupdf_page_text(after, 0)), letters_of(c.text));
        EXPECT_FALSE(ink_box(after).empty);
    }
}

// A line in a composite font whose ToUnicode maps only some of its codes:
// the editor never had the text of the others, and rewriting the paragraph
// would drop them, so the edit is refused.
TEST(ParagraphFontBesideMupdf, CodesWithoutTextAreNotRewritten) {
    // The string <00010002> holds two two-byte codes, and the ToUnicode map covers only 0001. The
    // title above it, in a plain font, is fully readable.
    cos::Document document = open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 5 0 R "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
        testing::stream_body("",
                             "BT /F2 12 Tf 50 250 Td (Title) Tj ET BT /F1 12 Tf 50 236 Td "
                             "<00010002> Tj ET"),
        "<< /Type /Font /Subtype /Type0 /BaseFont /CJK /Encoding /Identity-H /DescendantFonts "
        "[<< /Type /Font /Subtype /CIDFontType2 /BaseFont /CJK /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 >>] /ToUnicode 6 0 R >>",
        testing::stream_body("",
                             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                             "1 begincodespacerange <0000> <FFFF> endcodespacerange 1 "
                             "beginbfchar <0001> <65E5> endbfchar endcmap CMapName "
                             "currentdict /CMap defineresource pop end end"),
    }));
    const auto regions = read_text_regions(document, 0);
    ASSERT_TRUE(regions.has_value());
    // Title and composite line form one region, so replacing the region would also rewrite the
    // unmapped code.
    ASSERT_EQ(regions->size(), 1u);
    // The count is taken before the edit and compared after it, which shows that the refusal left
    // no further object marked as changed.
    const std::size_t changed = document.changed_objects.size();
    const auto refused = edit_paragraph_text(document, 0, 0, "Heading", {});
    ASSERT_FALSE(refused.has_value());
    // Comparing the message makes sure the edit failed because of the unmapped code and not for
    // some other reason.
    EXPECT_EQ(refused.error().message(), unmapped_text_error().message());
    EXPECT_EQ(document.changed_objects.size(), changed);
}

}  // namespace
}  // namespace ts::edit
