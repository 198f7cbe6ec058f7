/*
 * Pins down the content streams that rewritten paragraphs produce, mostly operator by operator.
 * Most tests go through rewrite, which builds a one-page Helvetica file in memory, reads its
 * paragraphs, edits one region and returns the outcome with the page's content, so that a refusal
 * can be checked for having changed nothing. Plain edits take the in-place writer; line feeds and
 * style ranges lead to the shaped one. The expected numbers follow from Helvetica's standard
 * widths, the font size and the page box.
 */
#include "edit/paragraph_rewrite.hpp"

#include <gtest/gtest.h>

#include "edit/inplace_rewrite.hpp"
#include "edit/shaped_rewrite.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// The offsets count UTF-8 bytes, and the end is not included.
TextStyleRange range(std::size_t start, std::size_t end) {
    TextStyleRange r;
    r.range = {start, end};
    return r;
}

// Helvetica has no widths of its own: its standard metrics apply and its
// standard encoding has no code for U+00E9.
cos::Document rewrite_page_with(std::string_view content, std::string_view box = "0 0 420 400") {
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [{}] /Resources << /Font << /F1 << "
                    "/Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
                    box),
        stream_body("", content),
    }));
}

// Joins the streams without a separator, so a test need not know how the rewritten content is
// divided among them.
std::string rewrite_page_content(const cos::Document& document) {
    std::string all;
    for (const cos::Object& part : contents_of(document, 0)) all += decoded(document, part);
    return all;
}

struct Rewritten {
    EditResult<std::optional<std::string>> result;
    std::string content;
};

// The content is read back whether or not the edit succeeded, since the refusal tests compare it
// with the input.
Rewritten rewrite(std::string_view content, std::optional<std::string> text,
                  const TextFormat& format, std::size_t region = 0) {
    cos::Document document = rewrite_page_with(content);
    auto paragraphs = read_paragraphs(document, 0);
    EXPECT_TRUE(paragraphs.has_value());
    auto result = rewrite_paragraph(document, 0, *paragraphs, region, std::move(text), format);
    return {std::move(result), rewrite_page_content(document)};
}

// The text state our blocks write and restore.
constexpr std::string_view kState = "0 Tc\n0 Tw\n100 Tz\n0 TL\n0 Ts\n";

// The new operators stand between q and Q. The text state after them holds PDF's initial values,
// which is what the page had, as kLine sets no spacing, scale, leading or rise.
std::string block(std::string_view inner) { return fmt::format("q\n{}Q\n{}", inner, kState); }

// One line at size 10 with its baseline starting at (20, 300), the point that returns in the Tm
// operators below.
constexpr std::string_view kLine = "BT /F1 10 Tf 20 300 Td (Hello world) Tj ET";

TEST(RewriteInPlace, WritesOneBlockInTheRegionsFont) {
    TextFormat moved;
    moved.position = std::array<double, 2>{10, -5};
    TextFormat times;
    times.standard_font = StandardFontChoice{true, StandardFamily::Times, true};
    TextFormat red;
    red.color = Colour{1, 0, 0};
    red.underline = true;
    struct Case {
        std::string_view name;
        std::optional<std::string> text;
        TextFormat format;
        std::string expected;
        // The substituted font's name; a standard font that was asked for is no substitution, so
        // it stays empty.
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"moved, own text, own font", std::nullopt, moved,
         block(fmt::format("1 0 0 1 10 -5 cm\nBT\n/F1 10 Tf\n{}1 0 0 1 20 300 Tm\n(Hello world) "
                           "Tj\nET\n",
                           kState)),
         std::nullopt},
        {"a chosen standard font", "Hi there", times,
         block(fmt::format("BT\n/TSEdTimesBoldItalic 10 Tf\n{}1 0 0 1 20 300 Tm\n(Hi there) "
                           "Tj\nET\n",
                           kState)),
         std::nullopt},
        {"colour and underline", "Hi there", red,
         block(fmt::format("BT\n/F1 10 Tf\n{}1 0 0 rg\n1 0 0 1 20 300 Tm\n(Hi there) Tj\nET\nq\n1 "
                           "0 0 1 20 300 cm\n1 0 0 RG\n0.6 w\n0 -1.2 m\n35.01 -1.2 l\nS\nQ\n",
                           kState)),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const Rewritten r = rewrite(kLine, c.text, c.format);
        ASSERT_TRUE(r.result.has_value()) << c.name << ": " << r.result.error().message();
        EXPECT_EQ(*r.result, c.note) << c.name;
        // The new block goes in front of the old text object. That object stays with only its Tj
        // cut out, which leaves the two spaces before ET.
        EXPECT_EQ(r.content, c.expected + "BT /F1 10 Tf 20 300 Td  ET") << c.name;
    }
}

TEST(RewriteInPlace, EachStandardFontKeepsAResourceOfItsOwn) {
    // A first rewrite in Helvetica, a second region in Times-Bold: the first
    // keeps its font.
    cos::Document document =
        rewrite_page_with("BT /F1 10 Tf 20 300 Td (one) Tj ET BT /F1 10 Tf 20 100 Td (two) Tj ET");
    TextFormat helvetica, times;
    helvetica.standard_font = StandardFontChoice{false, StandardFamily::Helvetica, false};
    times.standard_font = StandardFontChoice{true, StandardFamily::Times, false};
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(rewrite_paragraph(document, 0, *paragraphs, 0, "uno", helvetica).has_value());
    // The first rewrite changed the page's operations, so the paragraphs have to be read again
    // before the second.
    paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(rewrite_paragraph(document, 0, *paragraphs, 1, "dos", times).has_value());
    const std::string content = rewrite_page_content(document);
    EXPECT_NE(content.find("/TSEdHelvetica 10 Tf"), std::string::npos) << content;
    EXPECT_NE(content.find("/TSEdTimesBold 10 Tf"), std::string::npos) << content;
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const auto resources = cos::resolve_dict(document, *cos::dict_get(page.dict, "Resources"));
    const auto fonts = cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
    // Follows the resource name to its font dictionary: the content could name the right resource
    // while the dictionary behind it describes another font.
    const auto base = [&](std::string_view name) {
        return cos::dict_get_name(*cos::resolve_dict(document, *cos::dict_get(*fonts, name)),
                                  "BaseFont");
    };
    EXPECT_EQ(base("TSEdHelvetica"), "Helvetica");
    EXPECT_EQ(base("TSEdTimesBold"), "Times-Bold");
}

// At size 10 "aa bb cc dd" is 51.7 wide, and " ee" would bring it to 65.6, past the width of 60.
// The 8.3 left over is shared by three spaces: 8.3 / 3 = 2.7667 Tw. The last line must set Tw back
// to 0, or it would be stretched as well. Lines are 12 apart, 1.2 times the size.
TEST(RewriteInPlace, JustifiedLinesCarryWordSpacingButTheLast) {
    TextFormat justified;
    justified.alignment = TextAlignment::Justify;
    justified.width = 60;
    const Rewritten r = rewrite(kLine, "aa bb cc dd ee ff gg hh", justified);
    ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
    EXPECT_NE(
        r.content.find("1 0 0 1 20 300 Tm\n2.7667 Tw\n(aa bb cc dd) Tj\n0 -12 Td\n0 Tw\n(ee ff "
                       "gg hh) Tj\nET"),
        std::string::npos)
        << r.content;
}

// Line breaks survive, an empty line included, and CR LF counts as one break. Within a line, runs
// of spaces and tabs become one space and those at the ends go.
TEST(RewriteInPlace, WrappingTextCollapsesWhiteSpaceLineByLine) {
    EXPECT_EQ(wrapping_text_of("a\r\n\n  b   c"), "a\n\nb c");
    EXPECT_EQ(wrapping_text_of("  x \t y  "), "x y");
}

// Each refusal must leave the content byte for byte as it was, which the last check of the loop
// compares.
TEST(RewriteParagraph, RefusesBeforeWritingAnything) {
    TextFormat nan_offset;
    nan_offset.position = std::array<double, 2>{NAN, 0};
    TextFormat nan_width;
    nan_width.width = INFINITY;
    TextFormat nan_size;
    nan_size.font_size = NAN;
    TextFormat too_many;
    // 1025 ranges, one more than allowed. They are disjoint and lie inside the 1100-byte text they
    // are used with, so the count is the only thing wrong.
    for (std::size_t i = 0; i < 1025; ++i) too_many.style_ranges.push_back(range(i, i + 1));
    TextFormat overlapping;
    // Both ranges claim byte 4.
    overlapping.style_ranges = {range(0, 5), range(4, 9)};
    TextFormat inside_char;
    // Used with text that starts with U+00E9, two bytes long, so the range ends in the middle of a
    // character.
    inside_char.style_ranges = {range(0, 1)};
    TextFormat chosen_font;
    // The page's own font: naming any document font is enough for Hebrew and turned text to be
    // refused.
    chosen_font.font_family = "F1";
    const std::string ranges_message =
        "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at most "
        "1024 ranges)";
    struct Case {
        std::string_view content;
        std::optional<std::string> text;
        TextFormat format;
        std::size_t region;
        std::string message;
    };
    // Region 3 is one past the last of three, and 4'000'001 bytes is one past the limit.
    const Case cases[] = {
        {"BT /F1 10 Tf 20 300 Td (a) Tj ET BT /F1 10 Tf 20 200 Td (b) Tj ET BT /F1 10 Tf 20 100 "
         "Td (c) Tj ET",
         "x",
         {},
         3,
         "page 1 has no paragraph 4"},
        {kLine, "x", nan_offset, 0, "the paragraph can't be moved that far"},
        {kLine, "x", nan_width, 0, "the paragraph's width must be a number"},
        {kLine, "x", nan_size, 0, "the paragraph's formatting must use finite numbers"},
        {kLine, std::string(4'000'001, 'a'), {}, 0, "the replacement text is too large"},
        {kLine, std::string(1100, 'a'), too_many, 0, ranges_message},
        {kLine, "Hello world", overlapping, 0, ranges_message},
        {kLine, "\xc3\xa9t\xc3\xa9", inside_char, 0, ranges_message},
        {"BT 7 Tr /F1 10 Tf 20 300 Td (a) Tj ET",
         "x",
         {},
         0,
         "text used as a clipping path cannot be edited: its glyphs mask the artwork behind them"},
        {"BT /F1 10 Tf 0 1 -1 0 200 100 Tm (turned) Tj ET", "x", chosen_font, 0,
         "formatting part of turned text, or choosing a document font for it, isn't supported "
         "yet"},
        {kLine, "\xd7\xa9\xd7\x9c", chosen_font, 0,
         "formatting part of right-to-left (Hebrew) text, or choosing a document font for it, "
         "isn't supported yet"},
        {kLine, "a \xe3\x81\x82", {}, 0, "this text needs Tessolan's Japanese fallback font"},
        {"BT /F1 10 Tf 20 300 Td (a) Tj ET } >> ] q Q",
         "x",
         {},
         0,
         "the page content is damaged, so its text can't be changed in place"},
    };
    for (const Case& c : cases) {
        const Rewritten r = rewrite(c.content, c.text, c.format, c.region);
        ASSERT_FALSE(r.result.has_value()) << c.message;
        // Compares only the start, so a message may go on with more detail.
        EXPECT_TRUE(r.result.error().message().starts_with(c.message))
            << r.result.error().message();
        EXPECT_EQ(r.content, c.content);
    }
}

// The matrix 0 1 -1 0 is a quarter turn and must return unchanged in the new Tm. The same text is
// refused above only because a document font was chosen with it.
TEST(RewriteParagraph, TurnedTextWithoutFormattingIsRewrittenInPlace) {
    const Rewritten r = rewrite("BT /F1 10 Tf 0 1 -1 0 200 100 Tm (turned) Tj ET", "upright?", {});
    ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
    EXPECT_NE(r.content.find("0 1 -1 0 200 100 Tm\n(upright?) Tj"), std::string::npos) << r.content;
}

// The shaped rewrite, reached through a style range that changes nothing.
TextFormat shaped(std::optional<TextAlignment> alignment = std::nullopt,
                  std::optional<double> width = std::nullopt) {
    TextFormat format;
    // An empty format on the first byte is enough, because in_place looks only at whether there
    // are style ranges. The text must therefore begin with a one-byte character.
    format.style_ranges.push_back(range(0, 1));
    format.alignment = alignment;
    format.width = width;
    return format;
}

TEST(ShapedRewrite, WrapWidthComesFromThePageTheBoxWidthAndThePageLimit) {
    // Right alignment puts the line at x0 + wrap width - its width (Hi: 9.44).
    struct Case {
        std::optional<double> width;
        std::string_view tm;
    };
    // With no width given, 36 units stay free at the page's right edge: 20 + 364 - 9.44 = 374.56.
    // A width of 0.2 is raised to 1, giving 20 + 1 - 9.44 = 11.56, and 20000 is cut to 14400,
    // giving 14410.56.
    const Case cases[] = {
        {std::nullopt, "1 0 0 1 374.56 300 Tm"},  // 420 - 36 - 20 = 364
        {100, "1 0 0 1 110.56 300 Tm"},
        {0.2, "1 0 0 1 11.56 300 Tm"},  // at least 1
        {20000, "1 0 0 1 14410.56 300 Tm"},
    };
    for (const Case& c : cases) {
        TextFormat format = shaped(TextAlignment::Right, c.width);
        // A horizontal scale fitted to the old text would change the width of "Hi" and with it
        // each expected position.
        format.font_family = "F1";  // no fit factor
        const Rewritten r = rewrite("BT /F1 10 Tf 20 300 Td (Hello) Tj ET", "Hi", format);
        ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
        EXPECT_NE(r.content.find(c.tm), std::string::npos) << r.content;
    }
}

// The scale is the old box's width over the natural width of the new text. In the first case the
// second piece starts at 43.495 and is 26.68 wide, so the box ends at 70.175, and 70.175 / 56.14 =
// 1.25. In the second, 4000 in the TJ array moves the pen back 40 units, so the two pieces overlap
// and the box is far narrower than the 53.36 units of text.
TEST(ShapedRewrite, FitFactorsKeepTheOldWidthWithinHalfToTwice) {
    struct Case {
        std::string_view content;
        std::string_view text;
        std::string_view tz;
    };
    const Case cases[] = {
        // 56.14 units of text in a box of 70.175: 1.25.
        {"BT /F1 10 Tf 20 300 Td (AAAA) Tj 43.495 0 Td (AAAA) Tj ET", "AAAA AAAA", "125 Tz"},
        // Twice as wide as its box: held at 0.5.
        {"BT /F1 10 Tf 20 300 Td [(AAAA) 4000 (AAAA)] TJ ET", "AAAAAAAA", "50 Tz"},
    };
    for (const Case& c : cases) {
        const Rewritten r = rewrite(c.content, std::string(c.text), shaped());
        ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
        EXPECT_NE(r.content.find(fmt::format("/F1 10 Tf\n0 Tc\n0 Tw\n{}\n", c.tz)),
                  std::string::npos)
            << r.content;
    }
}

TEST(ShapedRewrite, UnderlinesSitBelowTheBaselineInProportionToTheSize) {
    // The style range covers "H" alone and so splits the text in two, which is why the first
    // underline ends after it: 20 + 0.722 × 12 = 28.664. Depth and thickness are 0.12 and 0.06 of
    // the size, the proportions used in place.
    TextFormat format = shaped();
    format.underline = true;
    const Rewritten r = rewrite("BT /F1 12 Tf 20 300 Td (Hi) Tj ET", "Hi", format);
    ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
    // 1.44 below the baseline at 300, 0.72 thick, from 20 to the end of "H".
    EXPECT_NE(r.content.find("0 0 0 RG\n0.72 w\n20 298.56 m\n28.664 298.56 l\nS"),
              std::string::npos)
        << r.content;
}

TEST(ShapedRewrite, UnchangedLinesStayAndTheTextObjectIsReopened) {
    const std::string content =
        "BT /F1 10 Tf 14 TL 20 300 Td (one two) Tj T* (three four) Tj T* (five six) Tj ET";
    const Rewritten r = rewrite(content, "one two\nthree 4\nfive six", {});
    ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
    // "T*" had already moved to the second line, at 300 - 14 = 286, when the text object is
    // closed. After the new line the font and text state are set again and Tm returns to (20,
    // 286), so the remaining T* takes "five six" to 272, where it was.
    EXPECT_EQ(r.content,
              fmt::format("BT /F1 10 Tf 14 TL 20 300 Td (one two) Tj T* ET\nq\n1 0 0 1 0 0 "
                          "cm\nBT\n/F1 10 Tf\n0 Tc\n0 Tw\n100 Tz\n14 TL\n0 Ts\n1 0 0 1 20 286 "
                          "Tm\n(three 4) Tj\nET\nQ\n/F1 10 Tf\n0 Tc\n0 Tw\n100 Tz\n14 TL\n0 "
                          "Ts\nBT\n1 0 0 1 20 286 Tm\n T* (five six) Tj ET"));
    // A line shown by a quote operator: every line is written again.
    const Rewritten quoted =
        rewrite("BT /F1 10 Tf 14 TL 20 300 Td (one two) Tj (three four) ' (five six) Tj ET",
                "one two\nthree 4\nfive six", {});
    ASSERT_TRUE(quoted.result.has_value()) << quoted.result.error().message();
    EXPECT_NE(quoted.content.find("(one two) Tj\nET\nBT"), std::string::npos) << quoted.content;
    EXPECT_NE(quoted.content.find("(five six) Tj\nET\nQ"), std::string::npos) << quoted.content;
}

// Calls the shaped writer directly, since rewrite_paragraph would send both cases to the in-place
// one. The second text is the region's own, with its two lines joined by a space, and counts as no
// change.
TEST(ShapedRewrite, NothingChangesWithoutNewTextOrFormat) {
    const std::string content = "BT /F1 10 Tf 14 TL 20 300 Td (one) Tj T* (two) Tj ET";
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("one two")}) {
        cos::Document document = rewrite_page_with(content);
        const auto paragraphs = read_paragraphs(document, 0);
        const auto regions = build_text_regions(*paragraphs, true);
        // The region is used by index below, so the two lines must have been grouped into one.
        ASSERT_EQ(regions.size(), 1u);
        const auto result = shape_replacement_text(document, 0, regions[0], *paragraphs, text, {});
        ASSERT_TRUE(result.has_value()) << result.error().message();
        EXPECT_EQ(*result, std::nullopt);
        EXPECT_EQ(rewrite_page_content(document), content);
    }
}

TEST(RewriteParagraph, TheLargestTextIsWrittenBothWays) {
    std::string text;
    while (text.size() + 6 <= kMaxReplacementText) text += "words ";
    // Whole words of six bytes reach 3,999,996; four "x" fill the text up to exactly the limit,
    // which is still accepted.
    text.resize(kMaxReplacementText, 'x');
    // The empty format is written in place, since the text has no line feed; the style range leads
    // to the shaped writer.
    for (const TextFormat& format : {TextFormat{}, shaped()}) {
        const Rewritten r = rewrite(kLine, text, format);
        ASSERT_TRUE(r.result.has_value()) << r.result.error().message();
        EXPECT_GT(r.content.size(), text.size());
    }
}

TEST(ShapedRewrite, StyleRangesChooseFontsAndOnlyTheirOwnStandardFontsAreWritten) {
    // The page's own "TSRangeX", a Courier font without an encoding, stays as
    // it is: only this edit's styled copies get standard-font dictionaries.
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 400] /Resources << /Font << /F1 << "
        "/Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /TSRangeX << /Type /Font /Subtype "
        "/Type1 /BaseFont /Courier >> >> >> /Contents 4 0 R >>",
        stream_body("",
                    "BT /F1 10 Tf 20 300 Td (Hello) Tj ET BT /TSRangeX 10 Tf 20 100 Td (c) Tj "
                    "ET"),
    }));
    // "He" is set in Times-Bold while the rest of the word keeps the font of the paragraph.
    TextFormat format;
    format.style_ranges.push_back(range(0, 2));
    format.style_ranges.back().standard_font =
        StandardFontChoice{true, StandardFamily::Times, false};
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(rewrite_paragraph(document, 0, *paragraphs, 0, "Hello", format).has_value());
    const std::string content = rewrite_page_content(document);
    EXPECT_NE(content.find("/TSRangeTimesBold 10 Tf"), std::string::npos) << content;
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const auto resources = cos::resolve_dict(document, *cos::dict_get(page.dict, "Resources"));
    const auto fonts = cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
    const auto base = [&](std::string_view name) {
        return cos::dict_get_name(*cos::resolve_dict(document, *cos::dict_get(*fonts, name)),
                                  "BaseFont");
    };
    EXPECT_EQ(base("TSRangeTimesBold"), "Times-Bold");
    EXPECT_EQ(base("TSRangeX"), "Courier");
    const auto own = cos::resolve_dict(document, *cos::dict_get(*fonts, "TSRangeX"));
    // Sharing the "TSRange" prefix must not make the page's own font count as one of the edit's:
    // it gets no encoding and keeps Courier.
    EXPECT_EQ(cos::dict_get(*own, "Encoding"), nullptr);

    // A range choosing a font the page lacks.
    TextFormat missing;
    missing.style_ranges.push_back(range(0, 1));
    missing.style_ranges.back().font_family = "F9";
    // The text is a single "A", the U+0041 of the message; the range names its font directly, so
    // the edit is refused instead of falling back to another one.
    const Rewritten r = rewrite(kLine, "A", missing);
    ASSERT_FALSE(r.result.has_value());
    EXPECT_EQ(r.result.error().message(), "the selected font resource F9 cannot show U+0041");
    EXPECT_EQ(r.content, kLine);
}

// The Arabic letter is U+0633, inside the range 0590 to 0FFF. U+65E5 and a precomposed U+00E9 lie
// outside all the ranges, so that text is left to the font checks.
TEST(ParagraphRewriteHelpers, PageLimitAndShapingNeeds) {
    EXPECT_EQ(clamp_to_page_limit(20000, 1), 14400);
    EXPECT_EQ(clamp_to_page_limit(0.2, 1), 1);
    EXPECT_EQ(clamp_to_page_limit(50, 20000), 14400);  // a lower bound past the limit
    EXPECT_TRUE(needs_shaped_rewrite("Helvetica", "a\nb"));
    EXPECT_TRUE(needs_shaped_rewrite("Helvetica", "\xd8\xb3"));
    EXPECT_FALSE(needs_shaped_rewrite("Helvetica", "\xe6\x97\xa5 caf\xc3\xa9"));
}

}  // namespace
}  // namespace ts::edit
