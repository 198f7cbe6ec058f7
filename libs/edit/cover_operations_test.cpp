/*
 * Checks the operator sequence, the widened and mapped corners and the refusals of the cover. The
 * cases start from one fixture with an invisible region and a white cover, and change only what
 * they test.
 */
#include "edit/cover_operations.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::edit {
namespace {

// Fixes the left edge at 10 and the bottom at 100, so the expected corners depend on the height
// alone.
Paragraph boxed(double height) {
    Paragraph p;
    p.bounds = {10, 100, 60, 100 + height};
    return p;
}

std::vector<std::string> names(const std::vector<content::Operation>& ops) {
    std::vector<std::string> out;
    for (const auto& op : ops) out.push_back(op.op);
    return out;
}

// Index 7 has no paragraph, so every case that keeps the default list also runs over an index to
// be skipped.
struct CoverCase {
    TextRegion region;
    std::vector<Paragraph> paragraphs{boxed(30), boxed(3)};
    TextFormat format;
    CoverCase() {
        region.invisible = true;
        region.paragraphs = {0, 1, 7};
        format.cover_color = Colour{1, 1, 1};
    }
};

// The visible region still has a cover colour set, which must not matter; the invisible one
// without a colour gets the mode change alone.
TEST(CoverOperations, VisibleAndUncovered) {
    CoverCase s;
    s.region.invisible = false;
    EXPECT_TRUE(cover_operations(s.region, s.paragraphs, s.format, {})->empty());
    s.region.invisible = true;
    s.format.cover_color.reset();
    EXPECT_EQ(names(*cover_operations(s.region, s.paragraphs, s.format, {})),
              std::vector<std::string>{"Tr"});
}

TEST(CoverOperations, CoversEachParagraphWidened) {
    CoverCase s;
    auto ops = cover_operations(s.region, s.paragraphs, s.format, {});
    ASSERT_TRUE(ops.has_value());
    // Two operators of setup, five for each of the two boxes and three to finish; index 7 adds
    // none.
    EXPECT_EQ(names(*ops), (std::vector<std::string>{"q", "rg", "m", "l", "l", "l", "h", "m", "l",
                                                     "l", "l", "h", "f", "Q", "Tr"}));
    EXPECT_EQ(*(*ops)[1].operands[0].as_int(), 1);
    // 30 high: widened by 2; 3 high: by 0.5.
    EXPECT_EQ(*(*ops)[2].operands[0].as_int(), 8);
    // The bottom edge of 100 less the margin of 2. The empty matrix leaves page coordinates as
    // they are.
    EXPECT_EQ(*(*ops)[2].operands[1].as_int(), 98);
    // Operation 7 starts the second box: 10 less 0.5. It is read as a real because it isn't whole.
    EXPECT_DOUBLE_EQ(*(*ops)[7].operands[0].as_real(), 9.5);
    EXPECT_EQ(*(*ops).back().operands[0].as_int(), 0);

    // 12 high: 1.2, mapped into a space scaled by 2.
    s.paragraphs = {boxed(12)};
    s.region.paragraphs = {0};
    // The left edge of 8.8 is halved to 4.4, as the space itself doubles it again.
    auto scaled = cover_operations(s.region, s.paragraphs, s.format, {2, 0, 0, 2, 0, 0});
    ASSERT_TRUE(scaled.has_value());
    EXPECT_DOUBLE_EQ(*(*scaled)[2].operands[0].as_real(), (10 - 1.2) / 2);
}

TEST(CoverOperations, Refusals) {
    struct Case {
        const char* name;
        Colour colour;
        cos::Matrix matrix;
        std::string error;
    };
    // The flat matrix has determinant 0. The small one has 1e-10, still above the 1e-12 limit, so
    // it must pass.
    const std::vector<Case> cases = {
        {"colour above 1", {1.2, 0, 0}, {}, "the cover colour must be RGB values from 0 to 1"},
        {"NaN colour", {NAN, 0, 0}, {}, "the cover colour must be RGB values from 0 to 1"},
        {"flat matrix",
         {1, 1, 1},
         {1, 0, 0, 0, 0, 0},
         "the paragraph is drawn in a space it can't be covered in"},
        {"small but invertible", {1, 1, 1}, {1e-5, 0, 0, 1e-5, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        CoverCase s;
        s.format.cover_color = c.colour;
        auto ops = cover_operations(s.region, s.paragraphs, s.format, c.matrix);
        if (c.error.empty()) {
            EXPECT_TRUE(ops.has_value()) << c.name;
            continue;
        }
        ASSERT_FALSE(ops.has_value()) << c.name;
        EXPECT_EQ(ops.error().message(), c.error) << c.name;
    }
    // The matrix passes with determinant 1e-6, but dividing 1e308 by that overflows at the second
    // corner. This reaches the check on mapped points, not the one on the matrix.
    CoverCase huge;
    huge.paragraphs[0].bounds = {0, 0, 1e308, 10};
    auto overflow =
        cover_operations(huge.region, huge.paragraphs, huge.format, {1e-6, 0, 0, 1, 0, 0});
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error().message(), "the paragraph's area can't be covered");
}

}  // namespace
}  // namespace ts::edit
