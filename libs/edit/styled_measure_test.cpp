/*
 * Checks the measurement of styled text, first with plain Helvetica widths and then with glyphs
 * shaped by an embedded face, along with the line comparison and the operators that restore a text
 * state. A shared fixture links a one-page document, its fonts and the settings through pointers,
 * so a test changes a member and measures again through the same context. Expected widths are
 * worked out by hand from sizes, spacing and scales.
 */
#include "edit/styled_measure.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "edit/page_fonts.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::edit {
namespace {

// With a vertical scale of 1, text units and page units coincide, so expected widths need no
// conversion.
Paragraph paragraph(double size = 10) {
    Paragraph p;
    p.font_size = size;
    p.vertical_scale = 1;
    return p;
}

// Makes one entry per code point, all with the same paragraph and font, so the result forms a
// single segment.
std::vector<StyledChar> styled(std::u32string_view text, std::string font = "F1",
                               std::uint64_t paragraph_index = 0) {
    std::vector<StyledChar> chars;
    for (char32_t c : text) chars.push_back({paragraph_index, c, font});
    return chars;
}

// A page and everything the measurement reads, with Helvetica as F1.
struct MeasureFixture {
    // Later members keep the addresses of earlier ones, so the declaration order matters, and a
    // copy of the fixture would still point into the original.
    cos::Document document = testing::pages_document(1);
    // Starts empty, although the width table below knows F1: plain measurement works at once,
    // while shaping finds no font until a test adds one.
    cos::Dictionary page_fonts;
    std::vector<Paragraph> paragraphs{paragraph()};
    // Twice the ordinary size, so a width taken from the fallback shows up as doubled.
    Paragraph fallback = paragraph(20);
    FontTable fonts{
        {"F1", std::make_shared<const fonts::PdfFont>(fonts::fallback_helvetica_font())}};
    TextFormat format;
    std::unordered_map<std::size_t, TextStyleRange> ranges;
    SpaceAdvanceCache spaces{document, page_fonts};
    SourceFaceCache faces;
    CharWidthContext widths{paragraphs, &fallback, &fonts, &format, &ranges, nullptr, &spaces};
    // No paragraph sizes and no default size are given, so the shaped measurement falls back to
    // the paragraph's font size.
    MeasureContext context{&document, &page_fonts, &widths, nullptr, std::nullopt, &faces};
};

TEST(CharWidths, OverridesAndFallbacks) {
    MeasureFixture f;
    const double h = 7.22;  // H in Helvetica at 10
    EXPECT_DOUBLE_EQ(measure_char_widths(styled(U"H"), f.widths), h);
    // An unknown font resource measures as zero and is no error here.
    EXPECT_DOUBLE_EQ(measure_char_widths(styled(U"H", "F9"), f.widths), 0);
    // Paragraph 5 lies outside the one-element list, so the fallback at size 20 applies.
    EXPECT_DOUBLE_EQ(measure_char_widths(styled(U"H", "F1", 5), f.widths), 2 * h);

    struct Case {
        double percent;
        double factor;
    };
    // The percentage is limited to 10 through 1000: 5 acts as 0.1, 2000 as 10, and 50 passes
    // unchanged as 0.5.
    for (const Case c : {Case{5, 0.1}, Case{2000, 10}, Case{50, 0.5}}) {
        f.format.horizontal_scale = c.percent;
        EXPECT_NEAR(measure_char_widths(styled(U"H"), f.widths), h * c.factor, 1e-12) << c.percent;
    }
    // Cleared so that the range's size and spacing are measured without a leftover scale.
    f.format.horizontal_scale.reset();
    TextStyleRange range;
    range.font_size = 20;
    range.char_spacing = 1;
    f.ranges[0] = range;
    EXPECT_DOUBLE_EQ(measure_char_widths(styled(U"H"), f.widths), 2 * h + 1);
}

TEST(StyledMeasure, LatinIsMeasuredPlainComplexTextNeedsAFace) {
    MeasureFixture f;
    auto latin = measure_styled_width(f.context, styled(U"HH"));
    ASSERT_TRUE(latin.has_value());
    EXPECT_DOUBLE_EQ(*latin, 14.44);

    // F1 now exists but embeds no program, which leads to the missing-face error and not the
    // missing-resource one. Adding it this late works because the Latin text above returned before
    // the cache was asked; an earlier lookup would have stored F1 as absent.
    cos::dict_set(f.page_fonts, "F1",
                  cos::Object(fonts::testing::pdf_dict(
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")));
    // One string has a combining accent and the other a zero-width joiner; either character alone
    // sends its whole segment to shaping.
    for (std::u32string text : {U"e\u0301", U"a\u200Db"}) {
        auto width = measure_styled_width(f.context, styled(text));
        ASSERT_FALSE(width.has_value());
        EXPECT_EQ(width.error().message(),
                  "complex text needs the complete source TrueType/OpenType face; load that font "
                  "before editing");
    }
    auto unknown = measure_styled_width(f.context, styled(U"e\u0301", "F7"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().message(), "the shaped text has no font resource");

    // The walk over lines stops at the first failure and keeps it.
    const std::vector<std::vector<StyledChar>> lines{styled(U"H"), styled(U"e\u0301", "F7"),
                                                     styled(U"H")};
    LineWidthIterator iterator(f.context, lines);
    EXPECT_EQ(next_line_width(iterator), std::optional<double>(7.22));
    EXPECT_EQ(next_line_width(iterator), std::nullopt);
    ASSERT_TRUE(iterator.error().has_value());
    // The third line is plain and could be measured, but the stored error keeps the walk from
    // reaching it.
    EXPECT_EQ(next_line_width(iterator), std::nullopt);
    // The width already measured for the first line is dropped, and the caller gets only the
    // error.
    EXPECT_FALSE(line_widths(f.context, lines).has_value());
}

// Shaped with the complete face of a sibling font whose base name differs
// only in case and punctuation; spacing per character and space.
TEST(StyledMeasure, ShapesWithAFaceOfTheSameFamily) {
    if (!std::filesystem::exists(fonts::testing::kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    MeasureFixture f;
    auto name =
        load_document_font(f.document, 0, fonts::testing::font_file(fonts::testing::kDejaVuSans));
    ASSERT_TRUE(name.has_value());
    // Object 3 is the page itself, as the fixture file numbers its pages from 3.
    const cos::Dictionary loaded = *cos::resolve_dict(
        f.document, *cos::dict_get(*cos::get_object(f.document, 3)->as_dict(), "Resources"));
    const cos::Object full =
        *cos::dict_get(*cos::resolve_dict(f.document, *cos::dict_get(loaded, "Font")), *name);
    // F1 has only a name and F2 carries the program. Shaping through F1 therefore succeeds only if
    // both base names normalize to the same text.
    cos::dict_set(f.page_fonts, "F1",
                  cos::Object(fonts::testing::pdf_dict(
                      "<< /Type /Font /Subtype /Type1 /BaseFont /dejavu-SANS >>")));
    cos::dict_set(f.page_fonts, "F2", full);

    // The two escaped bytes are U+0301 in UTF-8, so the text has four characters: e, accent,
    // space, a.
    const std::string text = "e\xCC\x81 a";
    auto shaped = shape_with_source_face(f.document, f.page_fonts, "F1", text, f.faces);
    ASSERT_TRUE(shaped.has_value()) << shaped.error().message();
    ASSERT_TRUE(shaped->has_value());
    const double advance = (*shaped)->advance;
    EXPECT_GT(advance, 0);

    f.paragraphs[0].style.char_spacing = 0.5;
    f.paragraphs[0].style.word_spacing = 2;
    f.paragraphs[0].vertical_scale = 2;
    f.format.horizontal_scale = 5;  // raised to 10 %
    auto width = measure_styled_width(f.context, styled(U"e\u0301 a"));
    ASSERT_TRUE(width.has_value()) << width.error().message();
    // Four characters at spacing 0.5, the advance at size 10 / 2 = 5, and one space at 2 are
    // summed, then multiplied by the raised scale 0.1 and the vertical scale 2.
    EXPECT_NEAR(*width, 0.1 * (0.5 * 4 + advance * 5 + 2 * 1) * 2, 1e-9);

    // Latin text never reaches shaping, even in a font with a complete face.
    EXPECT_FALSE(
        shape_with_source_face(f.document, f.page_fonts, "F2", "plain", f.faces)->has_value());
}

TEST(UnchangedLines, Table) {
    TextRegion region;
    region.text = "first line\nsecond line\nthird";
    // Only the number of lines is read by the comparison, so their contents do not matter here.
    region.lines = {{0}, {1}, {2}};
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* name;
        std::string text;
        Ranges lines;
        std::vector<bool> flags;
    };
    // The inserted break replaces a space, so the text keeps its length but gains a line. Each new
    // line is then compared with an old one of another length, and the fourth has no partner, so
    // all four are false although two lines kept their text.
    const std::vector<Case> cases = {
        {"word appended to the last line",
         "first line\nsecond line\nthird word",
         {{0, 10}, {11, 22}, {23, 33}},
         {true, true, false}},
        {"break inserted in the first line",
         "first\nline\nsecond line\nthird",
         {{0, 5}, {6, 10}, {11, 22}, {23, 28}},
         {false, false, false, false}},
        {"unchanged text",
         "first line\nsecond line\nthird",
         {{0, 10}, {11, 22}, {23, 28}},
         {true, true, true}},
        {"middle line edited",
         "first line\nsecond LINE\nthird",
         {{0, 10}, {11, 22}, {23, 28}},
         {true, false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unchanged_line_flags(region, c.text, c.lines), c.flags) << c.name;
    }
    region.lines = {{0}, {1}};  // the region's lines no longer match its text
    // The range would match the first old line exactly; the flag is false only because the text
    // has three lines and the region two.
    EXPECT_EQ(unchanged_line_flags(region, region.text, Ranges{{0, 10}}), std::vector<bool>{false});
}

TEST(TextStateOperations, OrderAndNumbers) {
    TextStyle style;
    style.font_size = 12;
    // Has more digits than are written: the Tc operand comes out as 11.1235.
    style.char_spacing = 11.123456;
    style.horizontal_scale = 0.9;
    auto colour = std::make_shared<std::vector<content::Operation>>();
    colour->push_back(content::new_operation("g", {cos::Object::real(0.5)}));
    style.fill_colour_ops = colour;

    auto names = [](const std::vector<content::Operation>& ops) {
        std::vector<std::string> out;
        for (const auto& op : ops) out.push_back(op.op);
        return out;
    };
    const auto without_font = text_state_operations(style);
    // Without a font name there is no Tf, and the size set above is not written either.
    EXPECT_EQ(names(without_font), (std::vector<std::string>{"Tc", "Tw", "Tz", "TL", "Ts", "g"}));
    EXPECT_DOUBLE_EQ(*without_font[0].operands[0].as_real(), 11.1235);
    // The factor 0.9 is written as the whole number 90, readable as an integer.
    EXPECT_EQ(*without_font[2].operands[0].as_int(), 90);

    style.font_name = "F1";
    const auto with_font = text_state_operations(style);
    ASSERT_EQ(with_font[0].op, "Tf");
    EXPECT_TRUE(with_font[0].operands[0].is_name("F1"));
    EXPECT_EQ(*with_font[0].operands[1].as_int(), 12);
}

}  // namespace
}  // namespace ts::edit
