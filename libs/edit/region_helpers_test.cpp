/*
 * Exercises the region helpers on hand-made paragraphs, fonts and operations, so that each
 * expected value can be worked out from the numbers in the test. Paragraphs come from at(), which
 * gives them a horizontal baseline and a shared font resource. Only the font loading test opens a
 * PDF, to see that the cache answers the second request.
 */
#include "edit/region_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "edit/testing/edit_fixtures.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::edit {
namespace {

// The baseline is also the bottom of the box, and the box is as high as the font size. Resource
// and fill are the same for each result, so paragraphs of equal size count as equal in style until
// a test changes one.
Paragraph at(double x0, double x1, double baseline, double size = 10) {
    Paragraph p;
    p.bounds = {x0, baseline, x1, baseline + size};
    p.start = {x0, baseline};
    p.x_axis = {1, 0};
    p.y_axis = {0, 1};
    p.text_matrix = {1, 0, 0, 1, x0, baseline};
    p.line_matrix = p.text_matrix;
    p.font_size = size;
    p.font_resource = "F1";
    return p;
}

TEST(RegionHelpers, WidestLine) {
    // Width is the byte count, so the widest line of "ab\nabcd\nc" is 4.
    const WidthOf length = [](std::string_view s) { return static_cast<double>(s.size()); };
    EXPECT_DOUBLE_EQ(max_line_width(0, "ab\nabcd\nc", length), 4);
    EXPECT_DOUBLE_EQ(max_line_width(NAN, "ab", length), 2);
    EXPECT_DOUBLE_EQ(max_line_width(9, "ab", length), 9);
    std::vector<std::string> seen;
    // Recording the pieces shows what the width alone would hide: the text after a final line feed
    // is measured as an empty line.
    const WidthOf record = [&](std::string_view s) {
        seen.emplace_back(s);
        return 0.0;
    };
    max_line_width(0, "a\n", record);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", ""}));
}

TEST(RegionHelpers, BaselinesAndCentring) {
    const std::vector<Paragraph> ps{at(0, 100, 700), at(10, 90, 700), at(20, 80, 686)};
    using Lines = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(last_baseline_change(Lines{{0}, {1}}, ps), std::nullopt);
    EXPECT_EQ(last_baseline_change(Lines{{0}, {1}, {2}}, ps), std::optional<std::size_t>(1));
    // Index 9 has no paragraph, which rules out both pairs that contain its line, although 700 and
    // 686 differ.
    EXPECT_EQ(last_baseline_change(Lines{{0}, {9}, {2}}, ps), std::nullopt);

    EXPECT_TRUE(lines_centred_on(Lines{{0}, {1}, {2}}, ps, 50, ps[0]));
    // From 50 to 61 is 11, more than the reference size of 10.
    EXPECT_FALSE(lines_centred_on(Lines{{0}, {1}, {2}}, ps, 61, ps[0]));
    EXPECT_FALSE(lines_centred_on(Lines{{0}, {7}}, ps, 50, ps[0]));

    EXPECT_FALSE(regions_differ_in_style(ps, ps[0]));
    std::vector<Paragraph> coloured = ps;
    coloured[2].fill = {1, 0, 0};
    EXPECT_TRUE(regions_differ_in_style(coloured, ps[0]));
}

TEST(RegionHelpers, QuestionMarks) {
    EXPECT_FALSE(question_mark_introduced("why? so", "why? so"));
    // The first letter is two bytes long on both sides, so the comparison must step by characters
    // to meet the "?" opposite the t.
    EXPECT_TRUE(question_mark_introduced("\xC3\xA9t\xC3\xA9", "\xC3\xA9?\xC3\xA9"));
    EXPECT_TRUE(question_mark_introduced("ab", "a?"));
    // The source ends before the "?" is reached, so it has no partner and does not count.
    EXPECT_FALSE(question_mark_introduced("a", "a?"));
    EXPECT_EQ(text_or_copy(std::nullopt, "x"), "x");
    EXPECT_EQ(text_or_copy(std::string("y"), "x"), "y");
}

TEST(RegionHelpers, FontsByFamilyAndCoverage) {
    FontTable fonts;
    auto helvetica = std::make_shared<const fonts::PdfFont>(fonts::fallback_helvetica_font());
    // This copy is left mutable so that its name can change before it goes into the table as a
    // constant font.
    fonts::PdfFont arial = fonts::fallback_helvetica_font();
    arial.base_font = "ABCDEF+Arial-Bold";
    fonts["F1"] = helvetica;
    fonts["F2"] = std::make_shared<const fonts::PdfFont>(arial);
    // The match has to look past the subset tag and treat hyphen and space alike. The next check
    // has the right family but a character the font cannot encode.
    EXPECT_EQ(find_font_by_family(fonts, "Arial Bold", "Hi there"), fonts["F2"]);
    EXPECT_EQ(find_font_by_family(fonts, "Arial Bold", "\xC3\xA9"), nullptr);
    EXPECT_EQ(find_font_by_family(fonts, "Times", "Hi"), nullptr);
    EXPECT_EQ(font_if_usable(helvetica, "Hi\n"), helvetica);
    EXPECT_EQ(font_if_usable(helvetica, "\xE2\x82\xAC"), nullptr);
    EXPECT_EQ(font_if_usable(nullptr, "Hi"), nullptr);
}

TEST(RegionHelpers, LoadsEachFontOnce) {
    cos::Document document = testing::open_pdf(testing::pdf_of(
        {"<< /Type /Catalog >>", "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}));
    const cos::Dictionary resources = fonts::testing::pdf_dict("<< /Font << /F1 2 0 R >> >>");
    FontTable cache;
    const SharedFont first = loaded_font_for(cache, document, resources, "F1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->base_font, "Courier");
    // Comparing pointers proves that the cached font came back and not a second, equal one.
    EXPECT_EQ(loaded_font_for(cache, document, resources, "F1"), first);
    EXPECT_EQ(loaded_font_for(cache, document, resources, "F5"), nullptr);
    // The missing name leaves an entry too, holding null.
    EXPECT_TRUE(cache.contains("F5"));
}

TEST(RegionHelpers, OperationLists) {
    std::vector<content::Operation> ops{
        content::new_operation("BT", {}),
        content::new_operation("Tf", {cos::Object::name("F1"), cos::Object::integer(9)}),
        content::new_operation("'", {cos::Object::string("x")})};
    std::vector<content::Operation> kept;
    append_operations_except_tf(kept, ops, false);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].op, "'");
    // The helper appends, so the two operations kept earlier must go before counting again.
    kept.clear();
    append_operations_except_tf(kept, ops, true);
    EXPECT_EQ(kept.size(), 3u);

    Paragraph quoted = at(0, 1, 0);
    // Index 2 is the ' operation and index 1 is Tf; a single quoted paragraph among several is
    // enough to drop the value.
    quoted.ops = {2};
    Paragraph plain = at(0, 1, 0);
    plain.ops = {1};
    EXPECT_EQ(none_from_quote_ops(std::optional<int>(4), std::vector{plain}, ops), 4);
    EXPECT_EQ(none_from_quote_ops(std::optional<int>(4), std::vector{plain, quoted}, ops),
              std::nullopt);

    // The seventh element is a name, so a copy that ran too far would show in the size.
    const std::vector<cos::Object> seven{cos::Object::integer(1), cos::Object::integer(0),
                                         cos::Object::integer(0), cos::Object::integer(1),
                                         cos::Object::real(2.5),  cos::Object::integer(3),
                                         cos::Object::name("cm")};
    const std::vector<cos::Object> six = array_of_six_objects(seven);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_DOUBLE_EQ(*six[4].as_real(), 2.5);
}

}  // namespace
}  // namespace ts::edit
