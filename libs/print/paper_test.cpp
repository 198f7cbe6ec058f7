/*
 * Checks the size lookup with both orientations, near misses and values that are not finite, then
 * the table itself and its media names.
 */
#include "print/paper.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ts::print {
namespace {

TEST(Paper, MatchesEitherOrientationWithinHalfAPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 792.4 x 611.6 is 0.4 off Letter on both sides and still matches, while a width of 600 is
    // 4.72 away from A4.
    const struct {
        double width, height;
        std::optional<std::size_t> index;
    } cases[] = {
        {595.28, 841.89, 4}, {842, 595, 4},   {612, 792, 0},      {792.4, 611.6, 0},
        {600, 842, std::nullopt},             {nan, 842, std::nullopt}, {595, inf, std::nullopt},
        {288, 432, 19},      {1190.55, 1683.78, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(paper_for_size(c.width, c.height), c.index) << c.width << "x" << c.height;
}

TEST(Paper, EveryEntryIsPortraitAndMediaNamesOnlyWhereKnown) {
    // paper_for_size relies on this, since it compares the shorter side with the width.
    for (const PaperSize& paper : kPaperSizes) EXPECT_LE(paper.width, paper.height) << paper.name;
    EXPECT_EQ(paper_media_name(0), "Letter");
    EXPECT_EQ(paper_media_name(4), "A4");
    EXPECT_EQ(paper_media_name(19), "w288h432");
    EXPECT_EQ(paper_media_name(6), std::nullopt);
    // One past the last entry, to show that an index outside the table gives none.
    EXPECT_EQ(paper_media_name(20), std::nullopt);
}

}  // namespace
}  // namespace ts::print
