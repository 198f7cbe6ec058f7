/*
 * Checks the stacking sums and the row search against ranges worked out by hand.
 */
#include "ui/toolkit/row_column.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(RowColumn, RowsStackWithTheirGap) {
    const RowColumn column = stacked_rows({10, 30, 20}, 2);
    // 0 + 10 + 2 = 12, then 12 + 30 + 2 = 44; the end adds 20 + 2, so the last gap counts.
    EXPECT_EQ(column.tops, (std::vector<float>{0, 12, 44}));
    EXPECT_EQ(column.end, 66.0f);
    EXPECT_EQ(column.bottom(1), 42.0f);
    EXPECT_EQ(stacked_rows({}, 2).end, 0.0f);
    RowColumn grown = column;
    grown.heights[0] = 40;
    restack_rows(grown, 2);
    EXPECT_EQ(grown.tops, (std::vector<float>{0, 42, 74}));
    EXPECT_EQ(grown.end, 96.0f);
}

TEST(RowColumn, OnlyRowsReachingIntoTheRangeAreTaken) {
    const RowColumn column = stacked_rows(std::vector<float>(10, 116), 4);  // 120 a row
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(rows_in(column, 0, 10), (Range{0, 1}));
    // Row 0 ends at 116, just short of 117, while row 2 starts at exactly 240: touching the edge
    // is enough.
    EXPECT_EQ(rows_in(column, 117, 240), (Range{1, 3}));
    EXPECT_EQ(rows_in(column, -500, -1), (Range{0, 0}));
    // Past the last row both searches run out at the size.
    EXPECT_EQ(rows_in(column, 5000, 6000), (Range{10, 10}));
    // Rows of different heights: the tall second row reaches the range.
    const RowColumn mixed = stacked_rows({10, 500, 10}, 0);
    EXPECT_EQ(rows_in(mixed, 400, 420), (Range{1, 2}));
    EXPECT_EQ(rows_in(RowColumn{}, 0, 100), (Range{0, 0}));
}

}  // namespace
}  // namespace ts::ui
