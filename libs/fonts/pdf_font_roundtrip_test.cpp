// Fonts written by another PDF library, and fonts this library embeds,
// checked end to end: loaded from saved files, measured against the font
// programs' own metrics, their text recovered, and (for our own) read back
// by MuPDF.
#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/char_map.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/mupdf_oracle_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"
#include "fonts/type0_embed.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::fonts {
namespace {

constexpr const char* kNimbusSans = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// Two digits for each byte, so the bytes 01 2C become "012C".
std::string hex(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) out += fmt::format("{:02X}", static_cast<unsigned char>(b));
    return out;
}

// Writing the codes as a hex string lets any byte through, including parentheses and backslashes
// that a literal string would need escaped. Font F1 with bytes 01 02 gives "BT /F1 24 Tf 72 700 Td
// <0102> Tj ET".
std::string show_text(std::string_view font, std::string_view bytes) {
    return fmt::format("BT /{} 24 Tf 72 700 Td <{}> Tj ET", font, hex(bytes));
}

// The advance of a character's glyph in em, read from the font file itself.
double advance_in_file(const testing::Bytes& file, char32_t c) {
    const auto face = FreetypeFace::open(file);
    EXPECT_TRUE(face);
    const auto glyph = FT_Get_Char_Index(face->get(), c);
    EXPECT_NE(glyph, 0u) << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(c);
    // An advance of 1229 at 2048 units per em gives about 0.6. A missing advance turns into a
    // small negative number, which an ordinary positive width does not match.
    return static_cast<double>(face->advance(glyph).value_or(-1)) / face->units_per_em();
}

// Returns 0 when the font has no glyph for the character; expect_codes_match later reports that
// through advance_in_file.
std::uint32_t glyph_in_file(const testing::Bytes& file, char32_t c) {
    return FT_Get_Char_Index(FreetypeFace::open(file)->get(), c);
}

std::vector<char32_t> chars_of(std::string_view text) {
    std::vector<char32_t> chars;
    // next_code_point moves `pos` forward, so the loop has no step of its own. Each code point is
    // one element, combining marks included.
    for (std::size_t pos = 0; pos < text.size();) chars.push_back(base::next_code_point(text, pos));
    return chars;
}

// The first page's font resource, loaded.
PdfFont load_page_font(const cos::Document& document, std::string_view resource) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Expectations rather than assertions, since a gtest ASSERT cannot be used in a function that
    // returns a value. The fallback font lets the caller run on after the failure is recorded.
    EXPECT_EQ(pages.size(), 1u);
    if (pages.empty()) return fallback_helvetica_font();
    const auto resources = cos::resolve_dict(document, *cos::dict_get(pages[0].dict, "Resources"));
    const auto fonts = cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
    const auto font = cos::resolve_dict(document, *cos::dict_get(*fonts, resource));
    EXPECT_TRUE(font) << resource;
    return font ? load_pdf_font(document, *font) : fallback_helvetica_font();
}

cos::Document open(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(cos::share_bytes(bytes), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document) << document.error().message();
    // After a failed load the caller gets an empty document, and load_page_font then reports the
    // missing page as well.
    return document ? std::move(*document) : cos::new_document();
}

// Every code of the shown bytes measures as its glyph in the font file, and
// the font's text of the codes is the text shown.
void expect_codes_match(const PdfFont& font, const testing::Bytes& file, std::string_view shown,
                        std::string_view text, double tolerance) {
    const std::vector<CharCode> codes = split_codes(font, shown);
    const std::vector<char32_t> chars = chars_of(text);
    // Codes and characters are compared index by index, so the text must take exactly one code per
    // character, with no ligatures. A failed assertion leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(codes.size(), chars.size());
    std::string recovered;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_NEAR(char_width(font, codes[i].code), advance_in_file(file, chars[i]), tolerance)
            << "character " << i << " of " << text;
        // A code without text leaves a "?" in its place, so the final comparison shows which
        // character was lost.
        recovered += tounicode_lookup(font.to_unicode, codes[i].code).value_or("?");
    }
    EXPECT_EQ(recovered, text);
    // The opposite direction: encoding the text must choose the very codes that were shown, not
    // merely codes that map to the same characters.
    EXPECT_EQ(encode_with_font(font, text), std::string(shown));
}

struct ProducedFont {
    const char* file;
    bool composite;
    // Becomes part of the gtest name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char* label;
};

class FontsOfOtherProducers : public ::testing::TestWithParam<ProducedFont> {};

// MuPDF writes a page with the font, and the loaded font is then measured against the font file.
// The shown bytes are built here, independently of encode_with_font, so that the encoder can be
// checked against them.
TEST_P(FontsOfOtherProducers, LoadWithTheWidthsOfTheirPrograms) {
    const ProducedFont& param = GetParam();
    const testing::Bytes& file = testing::font_file(param.file);
    const std::string text = "Hello World, quartz jinx!";
    std::string shown;
    if (param.composite) {
        for (const char32_t c : chars_of(text)) {
            const std::uint32_t glyph = glyph_in_file(file, c);
            // Identity-H codes are two bytes, high byte first, and equal the glyph id: glyph
            // 0x012C is shown as 01 2C.
            shown += static_cast<char>(glyph >> 8);
            shown += static_cast<char>(glyph & 0xFF);
        }
    } else {
        // Must agree with the WinAnsi encoding that add_font gives a simple font.
        shown = encode_win_ansi(text);
    }
    testing::MupdfPdfWriter writer;
    const std::string resource = writer.add_font(param.file, param.composite);
    const std::vector<std::uint8_t> pdf = writer.write(show_text(resource, shown));
    // Settles first that the PDF itself shows the text, so that a later failure points at the font
    // layer and not at the test file.
    ASSERT_EQ(testing::read_with_mupdf(pdf).text, text);

    const cos::Document document = open(pdf);
    const PdfFont font = load_page_font(document, resource);
    EXPECT_EQ(font.composite, param.composite);
    EXPECT_EQ(font.code_length, param.composite ? 2u : 1u);
    // The producer rounds widths to whole thousandths of an em.
    expect_codes_match(font, file, shown, text, 0.0011);
    // The field defaults to Helvetica, so this fails if loading leaves it alone or if the fallback
    // font was returned.
    EXPECT_FALSE(font.standard_font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontsOfOtherProducers,
                         ::testing::Values(ProducedFont{testing::kDejaVuSans, false, "TrueType"},
                                           ProducedFont{testing::kDejaVuSans, true, "CIDFontType2"},
                                           ProducedFont{kNimbusSans, false, "Type1"},
                                           ProducedFont{testing::kInter, false, "Type1C"},
                                           ProducedFont{testing::kInter, true, "CIDFontType0"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FontsOfOtherProducersType3, GlyphProceduresWithDifferences) {
    testing::MupdfPdfWriter writer;
    // The first operand of d1 is the advance, here the same 600 that /Widths gives for code 1; the
    // last four are the glyph's box, which the path then fills.
    const int a = writer.add_stream("600 0 0 0 500 700 d1 0 0 500 700 re f");
    const int b = writer.add_stream("400 0 0 0 300 700 d1 0 0 300 700 re f");
    // /Differences starts at code 1, so code 1 is /a and code 2 is /b. The font has no ToUnicode
    // map, which leaves the glyph names as the source of its text.
    writer.add_font_object(
        "T3", writer.add_object(fmt::format(
                  "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] "
                  "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a {} 0 R /b {} 0 R >> "
                  "/Encoding << /Type /Encoding /Differences [1 /a /b] >> /FirstChar 1 /LastChar 2 "
                  "/Widths [600 400] /Resources << >> >>",
                  a, b)));
    // The codes start at 1, so the literal holds no zero byte that would cut the string_view
    // short.
    const std::vector<std::uint8_t> pdf = writer.write(show_text("T3", "\x01\x02\x02\x01"));
    ASSERT_EQ(testing::read_with_mupdf(pdf).text, "abba");

    const PdfFont font = load_page_font(open(pdf), "T3");
    // The width 600 times the 0.001 of the FontMatrix.
    EXPECT_DOUBLE_EQ(char_width(font, 1), 0.6);
    EXPECT_DOUBLE_EQ(char_width(font, 2), 0.4);
    // Equals the FontBBox top of 700 times 0.001, and differs from the PdfFont default of 0.9.
    EXPECT_DOUBLE_EQ(font.ascent, 0.7);
    EXPECT_EQ(encode_with_font(font, "abba"), "\x01\x02\x02\x01");
}

// A one-page document whose page uses the given font resources.
std::vector<std::uint8_t> save_page(cos::Document& document, cos::Dictionary fonts,
                                    std::string_view content) {
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
    // Content stream, page and page tree are added in this order because each needs the object
    // number of the one before.
    const std::uint32_t contents = cos::add_object(
        document, cos::Object(cos::new_flate_stream({}, testing::byte_span(content))));
    cos::Dictionary page =
        testing::pdf_dict("<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] >>");
    cos::dict_set(page, "Resources", cos::Object(std::move(resources)));
    cos::dict_set(page, "Contents", cos::Object(cos::Reference{contents, 0}));
    const std::uint32_t page_number = cos::add_object(document, std::move(page));
    // Object 1 is the /Parent named in the page above. Setting it replaces whatever page list it
    // held, so the saved file has this single page.
    cos::set_object(document, 1, 0,
                    testing::pdf_object(
                        fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page_number)));
    auto saved = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(saved) << saved.error().message();
    return saved ? std::move(*saved) : std::vector<std::uint8_t>{};
}

TEST(EmbeddedFontRoundTrip, DejaVuIsSavedReloadedMeasuredAndRendered) {
    const testing::Bytes& dejavu = testing::font_file(testing::kDejaVuSans);
    // The Greek letters and the summation sign lie outside WinAnsi, so a simple font with that
    // encoding could not show this text.
    const std::string text = "Hello, W\u00f6rld \u2014 \u0391\u0392\u0393 \u2211 x\u00b2";
    cos::Document document = cos::new_document();
    cos::Dictionary fonts;
    const auto resource = embed_font_program(document, fonts, dejavu, "DejaVuSans");
    ASSERT_TRUE(resource) << resource.error();

    // Loads the font from the document still in memory to learn the codes for the text. This has
    // to come before save_page, which takes `fonts` by move.
    const PdfFont written =
        load_pdf_font(document, *cos::resolve_dict(document, *cos::dict_get(fonts, *resource)));
    const auto shown = encode_with_font(written, text);
    ASSERT_TRUE(shown);
    const std::vector<std::uint8_t> pdf =
        save_page(document, std::move(fonts), show_text(*resource, *shown));

    // Built from the saved bytes alone, so whatever saving lost or changed shows up in the checks
    // below.
    const PdfFont font = load_page_font(open(pdf), *resource);
    EXPECT_TRUE(font.composite);
    EXPECT_EQ(font.base_font, "DejaVuSans");
    // The tolerance is far tighter than for MuPDF's files: widths written here must not be rounded
    // to thousandths.
    expect_codes_match(font, dejavu, *shown, text, 1e-9);

    const testing::MupdfPageReading reading = testing::read_with_mupdf(pdf);
    // Also guards the loop below, which would pass without checking anything if no characters were
    // read.
    EXPECT_EQ(reading.text, text);
    for (const std::string& name : reading.font_names) EXPECT_EQ(name, "DejaVuSans");
    // Text can be extracted even when the glyphs draw nothing, so the dark pixels are what show
    // that the embedded outlines render.
    EXPECT_GT(reading.ink_pixels, 200u);
}

}  // namespace
}  // namespace ts::fonts
