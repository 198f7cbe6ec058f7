/*
 * Checks the helpers used when text and objects on a page are edited: error texts, line breaking,
 * character checks, operand and matrix arithmetic, the search for text operators and the document
 * copy. Inputs are small literals, apart from one parsed content stream and one fixture document.
 * The expected values pin down limits and rounding, so a changed threshold in a helper fails here
 * first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "edit/document_copy.hpp"
#include "edit/edit_error.hpp"
#include "edit/line_breaking.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/text_shows.hpp"

namespace ts::edit {
namespace {

TEST(EditError, ShowsPagesOneBasedAndPassesOtherTextsOn) {
    EXPECT_EQ(EditError::page_not_found(0).message(), "page 1 does not exist");
    EXPECT_EQ(EditError::page_not_found(41).message(), "page 42 does not exist");
    // Adding 1 to the largest index would wrap to 0, so that index is shown unchanged.
    const std::size_t last = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(EditError::page_not_found(last).message(),
              fmt::format("page {} does not exist", last));
    EXPECT_EQ(EditError::message("select between 1 and 1000 objects to move").message(),
              "select between 1 and 1000 objects to move");
    const cos::PdfError pdf = cos::PdfError::not_dictionary({7, 0});
    EXPECT_EQ(EditError::pdf(pdf).message(), pdf.message());
}

TEST(CanBreakBetween, FollowsTheEastAsianLineRules) {
    struct Case {
        char32_t previous, next;
        bool expected;
    };
    // One East Asian neighbour is enough to allow a break, as between a Latin letter and a Han
    // character. Closing marks, small kana and the degree sign may not start a line, and opening
    // brackets may not end one. Currency signs stay with what follows: a break is allowed before
    // the dollar sign but not after it. The last row lies beyond 16 bits and needs the full
    // char32_t.
    const Case cases[] = {
        {U'a', U'b', false},   {U'漢', U'a', true},   {U'a', U'漢', true},   {U'漢', U'。', false},
        {U'「', U'漢', false}, {U'$', U'漢', false},  {U'漢', U'$', true},   {U'漢', U'漢', true},
        {U'漢', U'ッ', false}, {U'漢', U'！', false}, {U'（', U'漢', false}, {U'漢', U'°', false},
        {U'€', U'漢', false},  {U'漢', U'€', true},   {U'ｶ', U'ﾞ', false},   {U'𠀀', U'a', true},
    };
    for (const Case& c : cases) {
        // The characters are printed as hexadecimal code points, which stay readable where a
        // terminal lacks the glyphs.
        EXPECT_EQ(can_break_between(c.previous, c.next), c.expected)
            << std::hex << static_cast<unsigned>(c.previous) << " "
            << static_cast<unsigned>(c.next);
    }
}

// U+061C lies within the Arabic block but is an invisible direction mark, so text with nothing
// else Arabic does not count. U+FEFC and U+FEFD pin the upper end of the presentation forms.
TEST(ArabicLetters, CountTheArabicBlocksButNotTheLetterMark) {
    EXPECT_TRUE(has_arabic_letters("abc \xD8\xB3"));   // U+0633
    EXPECT_FALSE(has_arabic_letters("abc \xD8\x9C"));  // U+061C only
    EXPECT_TRUE(has_arabic_letters("\xEF\xBB\xBC"));   // U+FEFC
    EXPECT_FALSE(has_arabic_letters("\xEF\xBB\xBD"));  // U+FEFD lies past the block
    EXPECT_FALSE(has_arabic_letters("plain"));
}

TEST(AddedTextChars, ReportTheFirstCharacterNoFontDraws) {
    // Line feeds and tabs pass although they have no glyph, and Arabic letters pass although
    // WinAnsi lacks them.
    EXPECT_EQ(first_undrawable_added_text_char("caf\xC3\xA9\n\t\xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(first_undrawable_added_text_char("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"), std::nullopt);
    // Both Greek letters are undrawable; only the first is returned.
    EXPECT_EQ(first_undrawable_added_text_char("ok \xCE\xB1 \xCE\xB2"), U'α');
    // The Arabic letter mark is a bidi control, drawn by no font here.
    EXPECT_EQ(first_undrawable_added_text_char("a\xD8\x9C"), U'\u061C');
    // This build has no Thai face.
    EXPECT_EQ(first_undrawable_added_text_char("\xE0\xB8\x81"), U'\u0E01');
}

TEST(OperandGeometry, ReadsTrailingNumbers) {
    using cos::Object;
    const std::vector<Object> three{Object::integer(1), Object::integer(2), Object::integer(3)};
    EXPECT_EQ(re_operands_rect(three), std::nullopt);
    // Operands are read from the end, so the surplus name in front is ignored and the last four
    // numbers form the rectangle. The point below takes the last two, 3 and 4. A name among the
    // four needed operands, as in mixed, gives no result.
    const std::vector<Object> named{Object::name("X"), Object::integer(1), Object::real(2.5),
                                    Object::integer(3), Object::integer(4)};
    EXPECT_EQ(re_operands_rect(named), (RectOperands{1, 2.5, 3, 4}));
    const std::vector<Object> mixed{Object::integer(1), Object::name("X"), Object::integer(3),
                                    Object::integer(4)};
    EXPECT_EQ(re_operands_rect(mixed), std::nullopt);
    EXPECT_EQ(point_operands(named), (PointOperands{3, 4}));
    EXPECT_EQ(point_operands(std::vector<Object>{Object::integer(1)}), std::nullopt);
}

TEST(OperandGeometry, InvertsOnlyRegularMatrices) {
    // The determinant is 1e-13, not zero but too small to divide by with a useful result.
    EXPECT_EQ(invert_matrix({1, 0, 0, 1e-13, 0, 0}), std::nullopt);
    EXPECT_EQ(invert_matrix({1e200, 0, 0, 1e200, 0, 0}), std::nullopt);  // determinant overflows
    // Undoing a scale of 2 with a shift of 10 and 20 halves the scale and gives the shifts -10/2 =
    // -5 and -20/2 = -10.
    EXPECT_EQ(invert_matrix({2, 0, 0, 2, 10, 20}), (cos::Matrix{0.5, 0, 0, 0.5, -5, -10}));
    const cos::Matrix m{0, 1, -1, 0, 3, 4};
    // A matrix times its inverse is the identity, up to rounding. The quarter turn with a shift
    // also exercises the off-diagonal terms, which the pure scale above leaves at zero.
    const cos::Matrix back = content::multiply_matrix(m, *invert_matrix(m));
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.e, 0, 1e-12);
    EXPECT_NEAR(back.f, 0, 1e-12);
}

TEST(OperandGeometry, WritesMatrixNumbersAsIntegersOrRoundedReals) {
    // Small whole numbers become integer objects. Others are rounded to four decimals, so 0.12345
    // becomes 0.1235, and 1e15 stays a real although it is whole.
    const auto objects = matrix_number_objects({1, 0, 0, 1, 0.12345, 1e15});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(objects[i].as_int()) << i;
    EXPECT_EQ(*objects[0].as_int(), 1);
    EXPECT_EQ(*objects[1].as_int(), 0);
    ASSERT_TRUE(objects[4].as_real());
    EXPECT_DOUBLE_EQ(*objects[4].as_real(), 0.1235);
    ASSERT_TRUE(objects[5].as_real());
    EXPECT_DOUBLE_EQ(*objects[5].as_real(), 1e15);
    const auto negative = matrix_number_objects({-0.00005, -2.5, 0, 0, 0, 0});
    ASSERT_TRUE(negative[0].as_real());
    EXPECT_DOUBLE_EQ(*negative[0].as_real(), -0.0001);  // halves away from zero
    ASSERT_TRUE(negative[1].as_real());
}

TEST(OperandGeometry, BoundsAndRectangleChecks) {
    EXPECT_EQ(runs_bounds({}), std::nullopt);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each rectangle has one NaN edge, which is skipped instead of spoiling the result: the left
    // edge 2 comes from the second rectangle and the right edge 10 from the first. The other two
    // are min(5, 1) = 1 and max(20, 30) = 30.
    const std::vector<cos::Rect> rects{{nan, 5, 10, 20}, {2, 1, nan, 30}};
    EXPECT_EQ(runs_bounds(rects), (cos::Rect{2, 1, 10, 30}));
    // The limit of 1e9 is itself allowed, in both signs. A rectangle of zero width is invalid, and
    // one bad entry is enough to fail the whole list.
    EXPECT_FALSE(has_invalid_rect(std::vector<cos::Rect>{{0, 0, 1, 1}, {-1e9, -1e9, 1e9, 1e9}}));
    EXPECT_TRUE(has_invalid_rect(std::vector<cos::Rect>{{0, 0, 1, 1}, {0, 0, 0, 1}}));
    EXPECT_TRUE(has_invalid_rect(std::vector<cos::Rect>{{0, 0, 1.1e9, 1}}));
    EXPECT_TRUE(has_invalid_rect(std::vector<cos::Rect>{{0, nan, 1, 1}}));
}

TEST(TextShows, SkipHandledOperationsAndReportTheirKind) {
    const std::string_view text = "BT (a) Tj 0 5 Td [(b)] TJ (c) ' 1 2 (d) \" ET";
    const content::ParsedContent parsed = content::parse_content(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), {});
    ASSERT_EQ(parsed.operations.size(), 7u);  // BT Tj Td TJ ' " ET
    std::size_t index = 0;
    // The index is both input and output: it ends one past the operation found, so Tj at 1 leaves
    // 2 and the next call continues from there. Tj and TJ are both reported as j.
    EXPECT_EQ(next_unhandled_text_show(parsed.operations, index, {}, 0), 'j');
    EXPECT_EQ(index, 2u);
    // Operation 1 (Tj) is handled under base 10: the TJ comes next.
    index = 0;
    EXPECT_EQ(next_unhandled_text_show(parsed.operations, index, {11}, 10), 'j');
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(next_unhandled_text_show(parsed.operations, index, {11}, 10), '\'');
    EXPECT_EQ(index, 5u);
    // The handled set holds base plus position, so 15 with base 10 skips the double-quote operator
    // at 5. Nothing else shows text, and the index ends at the operation count.
    EXPECT_EQ(next_unhandled_text_show(parsed.operations, index, {15}, 10), std::nullopt);
    EXPECT_EQ(index, parsed.operations.size());
}

TEST(CloneDocumentShared, KeepsChangesApartAndSharesTheFile) {
    cos::Document original = testing::pages_document(1);
    cos::Document copy = clone_document_shared(original);
    // Adding an object to the copy must not show up among the original's changes, while the file
    // bytes and the object cache remain common to both.
    cos::add_object(copy, cos::Object::integer(5));
    EXPECT_NE(copy.changed_objects.size(), original.changed_objects.size());
    EXPECT_EQ(copy.file_bytes, original.file_bytes);
    EXPECT_EQ(copy.object_cache, original.object_cache);
}

}  // namespace
}  // namespace ts::edit
