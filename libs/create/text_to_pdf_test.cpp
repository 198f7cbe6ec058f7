/*
 * Tests the text layout from two sides. Exact content streams, page counts and error messages pin
 * down breaks, sizes, escapes and refusals, while saved files go through qpdf and the Poppler
 * tools, which show whether other programs can read the text, the fonts and the glyphs. Small
 * helpers lay out a text and give back each page's stream or its number of lines. The tests with
 * fallback faces depend on the built-in fonts and on the order in which glyph codes are given out.
 */
#include "create/text_to_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "create/testing/pdf_checks.hpp"
#include "fonts/fallback_faces.hpp"

namespace ts::create {
namespace {

// One content stream per page, in page order, so index 0 is the first page.
std::vector<std::string> contents_of(const cos::Document& document) {
    std::vector<std::string> contents;
    for (const cos::PageEntry& page : cos::collect_pages(document))
        contents.push_back(testing::page_content(document, page));
    return contents;
}

// How many lines each page shows.
std::vector<std::size_t> lines_per_page(const cos::Document& document) {
    std::vector<std::size_t> counts;
    for (const std::string& content : contents_of(document)) {
        std::size_t lines = 0;
        // Counts the last show operator of a line together with its T*. A line drawn in several
        // faces has more than one Tj but still counts once, and an empty line counts because it is
        // written as "() Tj".
        for (std::size_t at = content.find(" Tj T*"); at != std::string::npos;
             at = content.find(" Tj T*", at + 1))
            ++lines;
        counts.push_back(lines);
    }
    return counts;
}

// The defaults are a US Letter page at size 11, the setting behind most numbers expected below.
cos::Document laid_out(const std::string& text, double width = 612, double height = 792,
                       double size = 11) {
    auto document = build_text_pages("t", text, width, height, size);
    // Not fatal, so the function can still return a value; the message, which reads the error, is
    // evaluated only when the expectation fails.
    EXPECT_TRUE(document) << document.error().display();
    return document ? std::move(*document) : cos::Document{};
}

TEST(BuildTextPages, EmptyTextIsOnePageOfOneEmptyLine) {
    const cos::Document document = laid_out("");
    // 13.750 is 1.25 × 11, and 709 is 792 less the 72-point margin and the size of 11.
    EXPECT_EQ(contents_of(document),
              std::vector<std::string>{"BT /F1 11 Tf 13.750 TL 72 709.000 Td\n() Tj T*\nET\n"});
    // The second half follows the page's resources to the font object itself, since the stream
    // only names F1.
    const cos::PageEntry page = cos::collect_pages(document)[0];
    const cos::Dictionary& resources = *cos::dict_get(page.dict, "Resources")->as_dict();
    const cos::Reference font =
        *cos::dict_get(*cos::dict_get(resources, "Font")->as_dict(), "F1")->as_ref();
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, font.number)),
              "<</Type /Font/Subtype /Type1/BaseFont /Helvetica/Encoding /WinAnsiEncoding>>");
}

TEST(BuildTextPages, PagesAndBreaks) {
    // Numbers joined by LF with none at the end, so this is 48 lines and not 49. A page holds
    // floor(648 / 13.75) = 47 of them, which pushes one onto a second page.
    std::string lines48;
    for (int i = 0; i < 48; ++i) lines48 += (i ? "\n" : "") + std::to_string(i);
    struct Case {
        std::string text;
        std::vector<std::size_t> lines;
    };
    // A form feed at either end leaves a page with one empty line. A trailing LF starts a second
    // line, and both CRLF and a lone CR are a single break.
    const Case cases[] = {
        {lines48, {47, 1}},    {"a\fb", {1, 1}}, {"\fa", {1, 1}},    {"a\f", {1, 1}},
        {"a\f\fb", {1, 1, 1}}, {"a\n", {2}},     {"a\r\nb\rc", {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_per_page(laid_out(c.text)), c.lines) << c.text;
}

TEST(BuildTextPages, RefusesTextOfMorePagesThanTheLimit) {
    // 99,999 form feeds part 100,000 segments, which is exactly the limit and still allowed.
    const auto limit = build_text_pages("t", std::string(99'999, '\f'), 612, 792, 11);
    ASSERT_TRUE(limit.has_value());
    EXPECT_EQ(cos::collect_pages(*limit).size(), 100'000u);
    // A million form feeds: refused at once, not laid out.
    const auto started = std::chrono::steady_clock::now();
    // The layout loop gives up at page 100,001; the generous time bound would show if it ran
    // through all the feeds and wrapped each segment first.
    const auto refused = build_text_pages("t", std::string(1'000'000, '\f'), 612, 792, 11);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(), "the text makes more than 100000 pages");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(BuildTextPages, SizesTabsAndEscapes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double size;
        std::string head;
    };
    // Zero, negative and NaN sizes fall back to 11, while 2 and 100 are clamped to 4 and 72. The
    // leading follows the clamped size: 1.25 × 4 = 5 and 1.25 × 72 = 90.
    const Case cases[] = {
        {0, "BT /F1 11 Tf 13.750 TL"},   {-3, "BT /F1 11 Tf 13.750 TL"},
        {nan, "BT /F1 11 Tf 13.750 TL"}, {2, "BT /F1 4 Tf 5.000 TL"},
        {100, "BT /F1 72 Tf 90.000 TL"}, {10.5, "BT /F1 10.5 Tf 13.125 TL"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(contents_of(laid_out("x", 612, 792, c.size))[0].starts_with(c.head)) << c.size;
    // The tab becomes four spaces, and brackets and backslashes are escaped because they have a
    // meaning inside a PDF literal string.
    EXPECT_EQ(contents_of(laid_out("a\tb (c) \\d"))[0],
              "BT /F1 11 Tf 13.750 TL 72 709.000 Td\n(a    b \\(c\\) \\\\d) Tj T*\nET\n");
    // A page 100 points high still holds a line; 100 points wide wraps at 36.
    EXPECT_EQ(lines_per_page(laid_out("a\nb", 612, 100)), (std::vector<std::size_t>{1, 1}));
    // At size 11 "mmm" is about 27.5 points wide, so one word fits into 36 and two don't.
    EXPECT_EQ(lines_per_page(laid_out("mmm mmm", 100, 792)), (std::vector<std::size_t>{2}));
}

TEST(TextFileToPdf, RefusesWhatHelveticaCannotDraw) {
    struct Case {
        std::string text;
        std::string refusal;  // empty: made
    };
    const Case cases[] = {
        {"price \u20ac5", ""},
        {"a\fb\tc\r\n", ""},
        {"one\ntwo\nthree \u03a9",
         "the standard fonts can't draw \"\u03a9\" (U+03A9) in the text (line 3); only Western "
         "European characters can be written there for now"},
        {"tab\vbad",
         "the standard fonts can't draw \"\\u{b}\" (U+000B) in the text (line 1); only Western "
         "European characters can be written there for now"},
    };
    for (const Case& c : cases) {
        auto document = text_file_to_pdf("notes", c.text, 612, 792, 11);
        EXPECT_EQ(document ? "" : document.error().display(), c.refusal) << c.text;
    }
}

TEST(TextToPdf, CodePointsUnderANote) {
    // The snowman is in no face, so it is counted once and the note is added. The empty string in
    // the middle of the expected stream is the blank line between note and text.
    auto made = text_to_pdf("Report", "snow \u2603", 612, 792, 11);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->second, 1u);
    EXPECT_EQ(contents_of(made->first)[0],
              "BT /F1 11 Tf 13.750 TL 72 709.000 Td\n(Characters none of the built-in fonts can "
              "draw are written as [U+XXXX] code points.) Tj T*\n() Tj T*\n(snow [U+2603]) Tj "
              "T*\nET\n");
    // Covers both ends of the placeholder's width: U+0001 is padded to four digits and U+1F600
    // takes five. The é has a WinAnsi code and isn't counted.
    auto plain = text_to_pdf("Report", "caf\u00e9 \U0001F600\x01", 612, 792, 11);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->second, 2u);
    // An independent reader finds the text and the title.
    const cos::Bytes pdf = testing::saved(plain->first);
    EXPECT_QPDF_ACCEPTS(pdf);
    const std::string text = testing::tool_output("pdftotext -enc UTF-8", pdf, " -");
    EXPECT_NE(text.find("caf\u00e9 [U+1F600][U+0001]"), std::string::npos) << text;
    EXPECT_NE(testing::tool_output("pdfinfo", pdf).find("Title:           Report"),
              std::string::npos);
}

TEST(TextToPdf, DrawsOtherScriptsInTheBuiltInFaces) {
    // Greek and Cyrillic come from Inter, Arabic and Hebrew from the Noto
    // faces; the snowman is in none of them.
    const std::string text =
        "caf\u00e9 \u03ba\u03cc\u03c3\u03bc\u03bf\u03c2\n"
        "\u043c\u0438\u0440 \u2603\n"
        "\u0633\u0644\u0627\u0645\n"
        "\u05e9\u05dc\u05d5\u05dd";
    auto made = text_to_pdf("Report", text, 612, 792, 11);
    ASSERT_TRUE(made) << made.error().display();
    // Only the snowman counts; letters drawn by a fallback face are not replacements.
    EXPECT_EQ(made->second, 1u);
    const cos::Bytes pdf = testing::saved(made->first);
    EXPECT_QPDF_ACCEPTS(pdf);
    const std::string read = testing::tool_output("pdftotext -enc UTF-8", pdf, " -");
    for (const std::string_view word :
         {"Characters none of the built-in fonts can draw", "caf\u00e9",
          "\u03ba\u03cc\u03c3\u03bc\u03bf\u03c2", "\u043c\u0438\u0440 [U+2603]",
          "\u0633\u0644\u0627\u0645", "\u05e9\u05dc\u05d5\u05dd"})
        EXPECT_NE(read.find(word), std::string::npos) << word << " in " << read;
    // Helvetica has to be listed beside the fallback faces, since it draws the note and the Latin
    // word.
    const std::string fonts = testing::tool_output("pdffonts", pdf);
    for (const std::string_view face :
         {"Inter-Regular", "NotoSansArabic-Regular", "NotoSansHebrew-Regular", "Helvetica"})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << " in " << fonts;
}

// The faces are embedded with the glyphs the text shows only, and those
// glyphs still draw: the page is far smaller than the faces' programs, and
// a page of Greek alone has ink on it.
TEST(TextToPdf, EmbedsOnlyTheGlyphsItShows) {
    std::size_t programs = 0;
    for (const fonts::FontProgram program : fonts::fallback_face_programs())
        programs += program.size();
    auto made = text_to_pdf("Report",
                            "\u03ba\u03cc\u03c3\u03bc\u03bf\u03c2 \u05e9\u05dc\u05d5\u05dd "
                            "\u0633\u0644\u0627\u0645",
                            612, 792, 24);
    ASSERT_TRUE(made) << made.error().display();
    const cos::Bytes pdf = testing::saved(made->first);
    EXPECT_QPDF_ACCEPTS(pdf);
    // The whole file must stay below a tenth of the faces' size, which it couldn't if one of the
    // larger programs were embedded complete.
    EXPECT_LT(pdf.size() * 10, programs) << pdf.size() << " of " << programs;
    const std::string read = testing::tool_output("pdftotext -enc UTF-8", pdf, " -");
    EXPECT_NE(read.find("\u03ba\u03cc\u03c3\u03bc\u03bf\u03c2"), std::string::npos) << read;
    // Named as subsets are, with a tag of six capitals.
    const std::string fonts = testing::tool_output("pdffonts", pdf);
    // The backslash that ends the pattern's first part escapes the plus sign each name begins
    // with; without it the plus would be read as a repeat of the tag.
    for (const std::string_view face :
         {"+Inter-Regular", "+NotoSansArabic-Regular", "+NotoSansHebrew-Regular"})
        EXPECT_TRUE(std::regex_search(fonts, std::regex("\\n[A-Z]{6}\\" + std::string(face))))
            << face << " in " << fonts;
    // A grey map of the page: its dark pixels are the glyphs' ink.
    const std::string map = testing::tool_output("pdftoppm -gray -r 20", pdf);
    ASSERT_TRUE(map.starts_with("P5")) << map.substr(0, 20);
    std::size_t newlines = 0, start = 0;
    // The header of this binary grey map ends at its third newline, after the magic number, the
    // dimensions and the greatest value. The pixels follow, one byte each.
    while (newlines < 3 && start < map.size())
        if (map[start++] == '\n') ++newlines;
    // The cast matters where char is signed: a white pixel of 255 would read as -1 and be counted
    // as ink.
    const auto ink = std::count_if(map.begin() + static_cast<std::ptrdiff_t>(start), map.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 128; });
    EXPECT_GT(ink, 20) << "dark pixels";
}

TEST(TextToPdf, DrawsRightToLeftRunsInVisualOrder) {
    // "abc" then Hebrew alef, bet: the Hebrew is shown bet first.
    auto made = text_to_pdf("Report", "abc \u05d0\u05d1", 612, 792, 11);
    ASSERT_TRUE(made);
    const std::string content = contents_of(made->first)[0];
    // The space after "abc" stays with the Latin run in Helvetica, and the face changes only for
    // the Hebrew.
    EXPECT_NE(content.find("(abc ) Tj /TSFull"), std::string::npos) << content;
    // Codes have two bytes and were given out in text order, alef 1 and bet 2, so 2 before 1
    // proves the run was reversed.
    EXPECT_NE(content.find("<00020001> Tj"), std::string::npos) << content;
    // A right-to-left line keeps its brackets facing their text: alef,
    // then bet in brackets, shows "(bet)alef" from the left.
    auto bracketed = text_to_pdf("Report", "\u05d0(\u05d1)", 612, 792, 11);
    ASSERT_TRUE(bracketed);
    const std::string shown = contents_of(bracketed->first)[0];
    // The closing bracket, last in the text, comes first from the left and is mirrored into an
    // opening one. Helvetica draws it, so it appears as an escaped literal before the switch to
    // the Hebrew face.
    EXPECT_NE(shown.find("Td\n(\\() Tj /TSFull"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<0002> Tj /F1 11 Tf (\\)) Tj"), std::string::npos) << shown;
    // A mirror the text itself lacks is embedded too: "less or equal"
    // between alef and bet shows as "greater or equal".
    auto compared = text_to_pdf("Report", "\u05d0\u2264\u05d1", 612, 792, 11);
    ASSERT_TRUE(compared);
    // Codes: alef 1, bet 2 in the Hebrew face; the sign and its mirror
    // 1 and 2 in Inter.
    EXPECT_EQ(contents_of(compared->first)[0],
              "BT /F1 11 Tf 13.750 TL 72 709.000 Td\n/TSFull1 11 Tf <0002> Tj /TSFull0 11 Tf "
              "<0002> Tj /TSFull1 11 Tf <0001> Tj T*\nET\n");
}

TEST(TextToPdf, WrapsByTheWidthsOfTheFaceThatDrawsTheText) {
    // Wide Cyrillic letters: Helvetica's width of "?" would let the lines
    // run past the right margin at 540.
    std::string text;
    // Forty words of four letters, with spaces as the only places to break.
    for (int i = 0; i < 40; ++i) text += "\u0416\u0416\u0416\u0416 ";
    auto made = text_to_pdf("Report", text, 612, 792, 11);
    ASSERT_TRUE(made);
    const std::string boxes =
        testing::tool_output("pdftotext -bbox", testing::saved(made->first), " -");
    // The raw string needs its own delimiter because the pattern contains a bracket followed by a
    // quote, which would end a plain one.
    const std::regex word_right(R"re(xMax="([0-9.]+)")re");
    std::size_t words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word_right);
         it != std::sregex_iterator(); ++it, ++words)
        EXPECT_LE(std::stod((*it)[1]), 540.5) << boxes;
    // Without this count the loop would also pass if the tool had found no words at all.
    EXPECT_EQ(words, 40u);
}

}  // namespace
}  // namespace ts::create
