/*
 * Tests the fallback fonts at three levels: the choice of family and the refusals, which need no
 * font file, the glyph procedures and font sets built from DejaVu Sans, and a saved PDF read back
 * through MuPDF. Tests that draw glyphs use the FallbackFonts fixture, which skips them when the
 * font file is missing. They hand the face in explicitly, so their results do not depend on the
 * fonts built into the program.
 */
#include "edit/fallback_fonts.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/utf8.hpp"
#include "content/number_text.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/glyph_outline.hpp"

namespace ts::edit {
namespace {

// The static is read from disk once and keeps one address, so the pointers in the fixture's list
// stay valid from test to test.
const fonts::FontAsset& dejavu_face() {
    static const fonts::FontAsset face{
        "DejaVu Sans", "Book", {}, fonts::testing::read_file(fonts::testing::kDejaVuSans)};
    return face;
}

class FallbackFonts : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        if (!std::filesystem::exists(fonts::testing::kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    }
    std::vector<const fonts::FontAsset*> faces{&dejavu_face()};
};

// DejaVuSansMono checks that "mono" wins over "sans", and ABCDEF+OpenSans that a subset prefix is
// ignored.
TEST(FallbackFamilies, Table) {
    const std::vector<std::pair<const char*, StandardFamily>> cases = {
        {"DejaVuSansMono", StandardFamily::Courier},    {"Arial", StandardFamily::Helvetica},
        {"TimesNewRomanPSMT", StandardFamily::Times},   {"MS-Mincho", StandardFamily::Times},
        {"ABCDEF+OpenSans", StandardFamily::Helvetica}, {"Consolas", StandardFamily::Courier},
    };
    for (const auto& [name, family] : cases) EXPECT_EQ(standard_family_of(name), family) << name;
    // The accented letter and the euro sign have WinAnsi codes and TAB is exempt, so nothing is
    // reported; the Greek omega in the next check has no code.
    EXPECT_FALSE(has_non_win_ansi_char("caf\xC3\xA9\t\xE2\x82\xAC"));
    EXPECT_TRUE(has_non_win_ansi_char("\xCE\xA9"));
}

// Refusals made before any glyph is built, with and without a face.
TEST(FallbackFamilies, RefusalTable) {
    const std::string no_fallback_omega =
        "the paragraph's font has no glyph for \xCE\xA9 (U+03A9) and this build has no fallback "
        "font for it; choose a font that has it (Load font\xE2\x80\xA6 or Installed "
        "fonts\xE2\x80\xA6), "
        "or use an official release, which includes Tessolan's fallback fonts (to build them in, "
        "set "
        "DUNMARL_FONTS_DIR to a dunmarl-fonts checkout)";
    const std::string points =
        "Hebrew points (niqqud) can't be written into a PDF yet; type the text without them";
    const std::string hebrew_face =
        "this text needs Tessolan's Hebrew fallback font (Noto Sans Hebrew), which this build "
        "doesn't include (to build it in, set DUNMARL_FONTS_DIR to a dunmarl-fonts checkout that "
        "has "
        "it)";
    const std::string japanese = japanese_fallback_missing_error().message();
    EXPECT_EQ(japanese,
              "this text needs Tessolan's Japanese fallback font, which this build doesn't include "
              "(official releases do; to build it in, set DUNMARL_FONTS_DIR to a dunmarl-fonts "
              "checkout)");
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The ideograph, omega and white space rows expect that no Japanese face is built in, since
    // with one the call would go on to draw glyphs. The Hebrew rows and the empty text are refused
    // either way. In the second row the letter comes first, yet the message is about the point.
    const std::vector<Case> cases = {
        {"Hebrew letter", "a\xD7\xA9", hebrew_face},
        {"Hebrew point anywhere", "\xD7\xA9 b \xD6\xB8", points},
        {"presentation form", "\xEF\xAC\xAA", hebrew_face},
        {"empty", "", "replacement text is empty"},
        {"ideographs", "\xE6\x97\xA5\xE6\x9C\xAC", japanese},
        {"omega", "x\xCE\xA9", no_fallback_omega},
        {"only white space lacks a code", "a\xE2\x80\x83", japanese},
    };
    cos::Document document = testing::pages_document(1);
    for (const Case& c : cases) {
        // A fresh dictionary for each row, so that the check for emptiness below speaks for this
        // refusal alone.
        cos::Dictionary fonts;
        auto set = build_fallback_font_set(document, fonts, c.text);
        ASSERT_FALSE(set.has_value()) << c.name;
        EXPECT_EQ(set.error().message(), c.error) << c.name;
        EXPECT_TRUE(fonts.empty());
    }
}

// Covers both forms of a mapping: a character that fits one UTF-16 unit, and U+1F600, which needs
// the pair D83D DE00. The position in the list, not the character, gives the codes 01 and 02.
TEST(FallbackFamilies, ToUnicodeWritesSurrogatePairs) {
    const std::vector<char32_t> chars{U'A', U'\U0001F600'};
    const std::string cmap = fallback_to_unicode(chars);
    EXPECT_NE(cmap.find("2 beginbfchar\n<01> <0041>\n<02> <D83DDE00>\nendbfchar\n"),
              std::string::npos);
    EXPECT_TRUE(
        cmap.starts_with("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CMapType 2 def\n1 begincodespacerange\n<01> <FF>\n"));
    EXPECT_TRUE(
        cmap.ends_with("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n"));
}

TEST_F(FallbackFonts, HebrewIsRefusedEvenWithAFace) {
    cos::Document document = testing::pages_document(1);
    cos::Dictionary fonts;
    EXPECT_FALSE(build_fallback_font_set(document, fonts, "\xD7\xA9", faces).has_value());
}

// 241 distinct characters need a second font, which takes the next name.
TEST_F(FallbackFonts, TwoFontsFor241Glyphs) {
    // Collects exactly 241 characters that the face can draw. Code points without an outline are
    // left out, because a single missing glyph would make the whole build fail.
    std::string text;
    std::size_t count = 0;
    for (char32_t c = 0x100; count < 241; ++c) {
        if (fonts::char_glyph_outline(dejavu_face().data, c)) {
            base::append_utf8(text, c);
            ++count;
        }
    }
    cos::Document document = testing::pages_document(1);
    cos::Dictionary fonts;
    // A plain integer is enough to occupy the name, since the search for a free one does not look
    // at the entry's type. The fonts therefore start at TSJp1.
    cos::dict_set(fonts, "TSJp", cos::Object::integer(0));  // taken already
    auto set = build_fallback_font_set(document, fonts, text, faces);
    ASSERT_TRUE(set.has_value()) << set.error().message();
    EXPECT_EQ(set->font_names, (std::vector<std::string>{"TSJp1", "TSJp2"}));
    EXPECT_EQ(set->family, "DejaVu Sans");
    // LastChar equals the number of glyphs in the font: 240 in the first, and 1 for the character
    // left over.
    EXPECT_EQ(*cos::dict_get(*cos::dict_get(fonts, "TSJp1")->as_dict(), "LastChar")->as_int(), 240);
    EXPECT_EQ(*cos::dict_get(*cos::dict_get(fonts, "TSJp2")->as_dict(), "LastChar")->as_int(), 1);
    const char32_t last = base::code_points(text).back();
    // The 241st character is the first one of the second font, hence index 1 and code 1.
    EXPECT_EQ(set->codes.at(last), (FallbackCode{1, 1}));
    EXPECT_EQ(set->advances.size(), 241u);

    auto runs = encode_with_fallback_fonts(*set, text);
    ASSERT_TRUE(runs.has_value());
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ(runs->at(0).codes.size(), 240u);
    EXPECT_EQ(runs->at(1), (FallbackRun{"TSJp2", "\x01"}));
    // The question mark was not in the text the set was built from, so encoding gives no result at
    // all.
    EXPECT_FALSE(encode_with_fallback_fonts(*set, "?").has_value());
}

// Greek and Cyrillic glyphs get 0.05 em bearings on both sides; a space
// draws nothing.
TEST_F(FallbackFonts, BearingsAndBlankGlyphs) {
    // The assertion that the ink is narrower than the advance makes sure the glyph takes the
    // branch that replaces its bearings; otherwise the checks below would test nothing.
    const auto outline = fonts::char_glyph_outline(dejavu_face().data, U'Ж');
    ASSERT_TRUE(outline.has_value());
    const double ink = outline->max.x - outline->min.x;
    ASSERT_LT(ink, outline->advance);
    auto glyph = fallback_glyph_procedure(dejavu_face(), U'Ж');
    ASSERT_TRUE(glyph.has_value());
    EXPECT_DOUBLE_EQ(glyph->advance, ink + 0.1);
    // The 50 is the left edge of the box, which is the new bearing of 0.05 em in thousandths.
    EXPECT_TRUE(glyph->text.starts_with(
        fmt::format("{} 0 50 ", content::format_content_number(1000 * (ink + 0.1)))))
        << glyph->text.substr(0, 40);
    EXPECT_TRUE(glyph->text.ends_with("h\nf\n"));

    // A Latin letter keeps the advance of the face, which shows that the new bearings are limited
    // to certain scripts.
    auto latin = fallback_glyph_procedure(dejavu_face(), U'A');
    ASSERT_TRUE(latin.has_value());
    EXPECT_DOUBLE_EQ(latin->advance, fonts::char_glyph_outline(dejavu_face().data, U'A')->advance);

    // A space has no contours, so its box is four zeros and the fill has no path to paint, but it
    // still needs its advance to move the text on.
    auto space = fallback_glyph_procedure(dejavu_face(), U' ');
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->text, fmt::format("{} 0 0 0 0 0 d1\nf\n",
                                       content::format_content_number(1000 * space->advance)));

    auto missing = fallback_glyph_procedure(dejavu_face(), U'\U0010FFFD');
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "the DejaVu Sans fallback font has no glyph for U+10FFFD");
}

// Cyrillic drawn with the Type3 font reads back as the same text.
TEST_F(FallbackFonts, CyrillicReadsBackThroughMupdf) {
    // Ten characters, eight of them distinct, so one font is enough. The codes follow first use:
    // the six letters of the first word are 1 to 6, the space is 7, and the second word is 8, 3,
    // 2.
    const std::string text = "Привет мир";
    cos::Document document = testing::pages_document(1, "");
    cos::Dictionary fonts;
    auto set = build_fallback_font_set(document, fonts, text, faces);
    ASSERT_TRUE(set.has_value()) << set.error().message();
    auto runs = encode_with_fallback_fonts(*set, text);
    ASSERT_TRUE(runs.has_value());
    ASSERT_EQ(runs->size(), 1u);

    std::string hex;
    // Going through unsigned char keeps codes of 0x80 and above positive where char is signed.
    for (unsigned char c : runs->at(0).codes) hex += fmt::format("{:02X}", c);
    const std::string content =
        fmt::format("BT /{} 14 Tf 40 400 Td <{}> Tj ET", runs->at(0).font_name, hex);
    cos::Stream stream;
    stream.end = content.size();
    stream.data = cos::share_bytes(cos::Bytes(content.begin(), content.end()));
    // The test counts on the fixture's numbering, in which object 3 is the page and object 4 its
    // content stream.
    const std::uint32_t content_number = 4;
    cos::set_object(document, content_number, 0, cos::Object(std::move(stream)));
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
    cos::Object page = *cos::get_object(document, 3);
    cos::dict_set(*page.as_dict(), "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, 3, 0, std::move(page));

    const cos::Bytes file = testing::saved_bytes(document);
    EXPECT_EQ(cos::testing::qpdf_check(file).exit_code, 0);
    // The codes and the glyph names such as g01 say nothing about the letters, so the text can
    // come back only by way of the ToUnicode map.
    const std::string read = testing::mupdf_page_text(file, 0);
    EXPECT_NE(read.find(text), std::string::npos) << read;
}

}  // namespace
}  // namespace ts::edit
