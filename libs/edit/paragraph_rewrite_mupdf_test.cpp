// Rewritten paragraphs of real fonts read back through qpdf and MuPDF: the
// file stays sound, MuPDF finds the new text, and the rest of the page, and
// its untouched streams, stay as they were.
#include <gtest/gtest.h>

#include "base/utf8.hpp"
#include "content/content_parser.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "edit/source_font.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/text_regions.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/type0_embed.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::font_file;
using testing::mupdf_page_text;
using testing::open_pdf;
using testing::pixels_changed_outside;
using testing::saved_bytes;

// Lets codes of any value stand in a PDF hex string without escaping. The loop variable is
// unsigned so that bytes from 0x80 up still print as two digits instead of a sign-extended number.
std::string hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) out += fmt::format("{:02X}", b);
    return out;
}

// Drawn with a font resource and in a stream of its own, so that any change to it after an edit
// shows that the edit reached too far.
constexpr std::string_view kKept = "BT /K 11 Tf 50 100 Td (Keep this line) Tj ET";

// A one-page file whose font /F1 is given by `font` (an object body) or
// embedded whole from `program`; the page draws `text` in it at (50, 300)
// in stream 2 of 3, and a Helvetica line at (50, 100) in stream 3.
struct Fixture {
    // The page as saved before the edit, kept for comparing text and pixels. `document` is opened
    // from these same bytes, so both start out alike.
    cos::Bytes file;
    cos::Document document;
};

// The ToUnicode map of the CJK fixture font: codes 1 to 6.
constexpr std::string_view kCjkMap =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Fixture def "
    "1 begincodespacerange <0000> <FFFF> endcodespacerange 6 beginbfchar <0001> <65E5> "
    "<0002> <672C> <0003> <8A9E> <0004> <3067> <0005> <3059> <0006> <6587> endbfchar endcmap "
    "CMapName currentdict /CMap defineresource pop end end";

// Has no font program and no widths of its own: /DW 1000 makes each glyph one em wide, and the
// text is known only through the map in object 9. New text for this font can use just the six
// characters of that map.
constexpr std::string_view kCjkFont =
    "<< /Type /Font /Subtype /Type0 /BaseFont /CJKFixture /Encoding /Identity-H "
    "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /CJKFixture "
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 "
    "/FontDescriptor << /Type /FontDescriptor /FontName /CJKFixture /Flags 4 /FontBBox [0 0 "
    "1000 1000] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >> >>] "
    "/ToUnicode 9 0 R >>";

// The "ABCDEF+" prefix marks a subset. Object 10, the descriptor, exists only when fixture is also
// given a font program.
constexpr std::string_view kTrueTypeSubset =
    "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /Encoding /WinAnsiEncoding "
    "/FontDescriptor 10 0 R >>";

// Names WinAnsiEncoding, which has codes for the accented letters of the new text.
constexpr std::string_view kWinAnsiFont =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

Fixture fixture(std::string_view font, const std::vector<std::uint8_t>& program,
                std::string_view text, std::string_view render = "") {
    // The numbers are relied on below and in the tests: 3 is the page, 4 to 6 its streams, 7 the
    // Helvetica of the kept line, 8 the font under test, 9 the CJK map. Stream 5 is a placeholder
    // because its codes are known only once the font can be loaded.
    cos::Document document = open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents [4 0 R 5 0 R 6 0 R] >>",
        testing::stream_body("", "0.9 g 0 0 40 40 re f"),
        testing::stream_body("", "% placeholder"),
        testing::stream_body("", kKept),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        std::string(font.empty() ? "null" : font),
        testing::stream_body("", kCjkMap),
    }));
    cos::Dictionary fonts;
    cos::dict_set(fonts, "K", cos::Object(cos::Reference{7, 0}));
    // Both a font body and a program: the TrueType case, where objects 10 and 11 are added behind
    // the nine written above.
    if (!font.empty() && !program.empty()) {
        // The font body names its descriptor 10 0 R, which holds the program.
        cos::set_object(document, 11, 0, cos::Object(cos::new_flate_stream({}, program)));
        cos::Dictionary descriptor;
        cos::dict_set(descriptor, "Type", cos::Object::name("FontDescriptor"));
        cos::dict_set(descriptor, "FontName", cos::Object::name("ABCDEF+DejaVuSans"));
        cos::dict_set(descriptor, "Flags", cos::Object::integer(32));
        cos::dict_set(descriptor, "FontFile2", cos::Object(cos::Reference{11, 0}));
        cos::set_object(document, 10, 0, cos::Object(std::move(descriptor)));
    }
    if (font.empty()) {
        // embed_font_program puts its entry in this scratch dictionary under a name it picks; the
        // entry is then copied to /F1, the name used by the content stream.
        cos::Dictionary embedded;
        auto name = fonts::embed_font_program(document, embedded, program, "Fixture");
        EXPECT_TRUE(name.has_value()) << name.error();
        cos::dict_set(fonts, "F1", cos::clone_object(*cos::dict_get(embedded, *name)));
    } else {
        cos::dict_set(fonts, "F1", cos::Object(cos::Reference{8, 0}));
    }
    const auto f1 = font_entry_dict(document, *cos::dict_get(fonts, "F1"));
    // The codes come from the loaded font, not from the test, so one content line serves one-byte
    // and two-byte fonts alike. Text without codes fails the check below and is drawn as an empty
    // string.
    const auto codes = fonts::encode_with_font(fonts::load_pdf_font(document, *f1), text);
    EXPECT_TRUE(codes.has_value()) << text;
    const std::string content =
        fmt::format("BT {}/F1 14 Tf 50 300 Td <{}> Tj ET", render, hex(codes.value_or("")));
    cos::set_object(
        document, 5, 0,
        cos::Object(cos::new_flate_stream({}, cos::Bytes(content.begin(), content.end()))));
    // The page was written without resources since its fonts were not known yet; they go into a
    // copy that then replaces object 3.
    cos::Object page = cos::clone_object(*cos::get_object(document, 3));
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
    cos::dict_set(*page.as_dict(), "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, 3, 0, std::move(page));
    Fixture out;
    // Saving and opening again makes the edit start from a document read from a file, not from
    // objects put together in memory.
    out.file = saved_bytes(document);
    out.document = open_pdf(std::string(out.file.begin(), out.file.end()));
    return out;
}

// Text extraction may place spaces and line breaks differently from the text that was set, so
// comparisons leave them out.
std::string without_white_space(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n') out += c;
    }
    return out;
}

// Each line's characters in reverse: drawing order back to reading order.
std::string lines_reversed(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a line feed: find then gives npos and min cuts it to the end of
        // the text. "ab\ncd" becomes "ba\ndc\n": the first line ends at 2, the second starts at 3
        // and ends at 5.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Reversed by code point; reversing the bytes would break each multi-byte character.
        std::vector<char32_t> chars = base::code_points(text.substr(start, end - start));
        std::ranges::reverse(chars);
        for (char32_t c : chars) base::append_utf8(out, c);
        out += '\n';
        start = end + 1;
    }
    return out;
}

struct RewriteCase {
    std::string_view name;
    std::string_view font;  // an object body, or empty to embed `program`
    std::string program;    // a font file
    std::string_view old_text;
    std::string_view new_text;
    std::string_view render;  // text state before the text
    TextFormat format;
    bool rtl = false;  // MuPDF gives right-to-left lines in drawing order
};

std::vector<RewriteCase> cases() {
    TextFormat covered;
    // White paint under the new text, for the case where invisible text (3 Tr) lies over a scan.
    covered.cover_color = Colour{1, 1, 1};
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    // Two literals are split after \x9f because a hex escape takes in all hex digits that follow,
    // and the next letter, "e", is one. The CJK and Hebrew cases extend their old text; the others
    // replace it.
    return {
        {"WinAnsi Type1",
         kWinAnsiFont,
         "",
         "Hello world",
         "Gr\xc3\xbc\xc3\x9f"
         "e, world",
         "",
         {}},
        {"TrueType subset",
         kTrueTypeSubset,
         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "Hello world",
         "Stra\xc3\x9f"
         "e und Weg",
         "",
         {}},
        {"Identity-H CJK",
         kCjkFont,
         "",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x96\x87\xe3\x81\xa7\xe3\x81\x99",
         "",
         {}},
        {"invisible under a white cover", kWinAnsiFont, "", "Scanned words", "Checked words",
         "3 Tr ", covered},
        {"Arabic in a full face",
         "",
         noto + "NotoSansArabic-Regular.ttf",
         "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
         "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd9\x83\xd9\x85",
         "",
         {},
         true},
        {"Hebrew, right to left",
         "",
         noto + "NotoSansHebrew-Regular.ttf",
         "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
         "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d",
         "",
         {},
         true},
    };
}

TEST(ParagraphRewriteBesideMupdf, TheNewTextReadsBackAndTheRestStays) {
    for (const RewriteCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> program =
            c.program.empty() ? std::vector<std::uint8_t>{} : font_file(c.program);
        Fixture f = fixture(c.font, program, c.old_text, c.render);
        const std::string before = mupdf_page_text(f.file, 0);
        // Three bytes are three Latin letters or one CJK character. Checked before the edit, so
        // that a fixture MuPDF cannot read is not taken for a failed rewrite.
        ASSERT_NE(before.find(std::string(c.old_text).substr(0, 3)), std::string::npos) << before;
        // Read now because the edit changes the document, and the old box is needed for the pixel
        // comparison.
        const auto old_regions = read_text_regions(f.document, 0);
        ASSERT_TRUE(old_regions.has_value());
        auto done = edit_paragraph_text(f.document, 0, 0, c.new_text, c.format);
        ASSERT_TRUE(done.has_value()) << done.error().message();
        const cos::Bytes after = saved_bytes(f.document);
        // qpdf exits with 0 only when it has neither errors nor warnings.
        const auto check = cos::testing::qpdf_check(after);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        const std::string raw = mupdf_page_text(after, 0);
        const std::string text = c.rtl ? lines_reversed(raw) : raw;
        EXPECT_NE(without_white_space(text).find(without_white_space(c.new_text)),
                  std::string::npos)
            << text;
        // Looked for in the raw text, since lines_reversed would turn this left-to-right line
        // round.
        EXPECT_NE(raw.find("Keep this line"), std::string::npos) << raw;
        // Where the new text contains the old, finding the old text proves nothing, so the check
        // is left out.
        if (c.new_text.find(c.old_text) == std::string_view::npos) {
            EXPECT_EQ(without_white_space(text).find(without_white_space(c.old_text)),
                      std::string::npos)
                << text;
        }
        // Pixels may change where the old text was and where the new text is. The kept line gets
        // no box, so a single changed pixel there counts.
        std::vector<cos::Rect> boxes{old_regions->front().bbox};
        const auto new_regions = read_text_regions(f.document, 0);
        ASSERT_TRUE(new_regions.has_value());
        for (const TextRegion& region : *new_regions) {
            if (region.joined_text != "Keep this line") boxes.push_back(region.bbox);
        }
        EXPECT_EQ(pixels_changed_outside(f.file, after, boxes), 0u);
        const std::vector<cos::Object> parts = contents_of(f.document, 0);
        ASSERT_EQ(parts.size(), 3u);
        ASSERT_TRUE(parts[0].as_ref() && parts[1].as_ref() && parts[2].as_ref());
        EXPECT_EQ(*parts[0].as_ref(), (cos::Reference{4, 0}));
        // Only the edited stream is replaced by a new object; its neighbours keep their
        // references.
        EXPECT_NE(*parts[1].as_ref(), (cos::Reference{5, 0}));
        EXPECT_EQ(*parts[2].as_ref(), (cos::Reference{6, 0}));
    }
}

TEST(ParagraphRewriteBesideMupdf, ShapedArabicIsOneSpanOfGlyphsWithItsText) {
    // The letters join, so what is drawn are shaped glyphs; reading the word back relies on the
    // ActualText of the marked span around them.
    const std::string word = "\xd8\xa8\xd9\x8a\xd8\xaa";  // three letters, three glyphs
    Fixture f = fixture("", font_file("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"),
                        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");
    ASSERT_TRUE(edit_paragraph_text(f.document, 0, 0, word, {}).has_value());
    const std::string content = decoded(f.document, contents_of(f.document, 0)[1]);
    const auto parsed = content::parse_content(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), {});
    std::vector<std::string> codes;
    bool in_span = false;
    std::size_t text_objects = 0;
    // Walks the operations in order and counts only what lies between BDC and EMC, so the kept
    // line's text object does not enter the result.
    for (const content::Operation& op : parsed.operations) {
        if (op.op == "BDC") {
            in_span = true;
            ASSERT_EQ(op.operands.size(), 2u);
            const cos::Dictionary* props = op.operands[1].as_dict();
            ASSERT_NE(props, nullptr);
            const cos::PdfString* actual = cos::dict_get(*props, "ActualText")->as_string();
            ASSERT_NE(actual, nullptr);
            // The whole word stands once on the span, not letter by letter on the glyphs.
            EXPECT_EQ(cos::decode_text_string(actual->bytes), word);
        }
        if (op.op == "EMC") in_span = false;
        if (in_span && op.op == "BT") ++text_objects;
        if (in_span && op.op == "Tj") {
            const auto& bytes = op.operands.at(0).as_string()->bytes;
            codes.emplace_back(bytes.begin(), bytes.end());
        }
    }
    // Each of the three glyphs is shown in a text object of its own.
    EXPECT_EQ(text_objects, 3u);
    // Two-byte codes 1, 2 and 3. The length is given because a plain literal would end at its zero
    // byte.
    EXPECT_EQ(codes, (std::vector<std::string>{std::string("\0\1", 2), std::string("\0\2", 2),
                                               std::string("\0\3", 2)}));
}

// The lines sit at baselines 300, 285 and 270, from 15 TL and two T*. Only the middle one differs
// from the new text, so the operators of the other two must survive as written.
TEST(ParagraphRewriteBesideMupdf, OneWordChangedInThreeLinesRewritesThatLineOnly) {
    const std::string content =
        "BT /F1 12 Tf 15 TL 50 300 Td (The first line) Tj T* (The second line) Tj T* (The third "
        "line) Tj ET";
    cos::Document document = open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /Font << "
                    "/F1 {} >> >> /Contents [4 0 R 5 0 R] >>",
                    kWinAnsiFont),
        testing::stream_body("", content),
        testing::stream_body("", kKept),
    }));
    const cos::Bytes before = saved_bytes(document);
    ASSERT_TRUE(
        edit_paragraph_text(document, 0, 0, "The first line\nThe middle line\nThe third line", {})
            .has_value());
    const cos::Bytes after = saved_bytes(document);
    EXPECT_EQ(cos::testing::qpdf_check(after).exit_code, 0);
    EXPECT_EQ(mupdf_page_text(after, 0),
              "The first line\nThe middle line\nThe third line\nKeep this line\n");
    const std::string written = decoded(document, contents_of(document, 0)[0]);
    // The original text object runs on through its first T* and is then closed to make room for
    // the new line; the second T* and the third line follow in a reopened one.
    EXPECT_TRUE(written.starts_with("BT /F1 12 Tf 15 TL 50 300 Td (The first line) Tj T* ET"))
        << written;
    EXPECT_TRUE(written.ends_with("T* (The third line) Tj ET")) << written;
    EXPECT_EQ(*contents_of(document, 0)[1].as_ref(), (cos::Reference{5, 0}));
    // From 280 to 300 the box holds the middle line at 285, but neither the glyphs standing on
    // baseline 300 nor those rising from 270.
    EXPECT_EQ(pixels_changed_outside(before, after, std::array{cos::Rect{50, 280, 160, 300}}), 0u);
}

}  // namespace
}  // namespace ts::edit
