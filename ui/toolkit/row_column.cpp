/*
 * Stacks rows by a running sum of heights and finds those touching a span with two binary
 * searches. The searches read the tops the sum wrote, so a changed height needs restack_rows
 * before the next rows_in.
 */
#include "ui/toolkit/row_column.hpp"

#include <algorithm>

namespace ts::ui {

RowColumn stacked_rows(std::vector<float> heights, float gap) {
    RowColumn column;
    column.heights = std::move(heights);
    restack_rows(column, gap);
    return column;
}

void restack_rows(RowColumn& column, float gap) {
    column.tops.resize(column.heights.size());
    float y = 0;
    for (std::size_t i = 0; i < column.heights.size(); ++i) {
        column.tops[i] = y;
        y += column.heights[i] + gap;
    }
    column.end = y;
}

std::pair<std::size_t, std::size_t> rows_in(const RowColumn& column, float top, float bottom) {
    // Tops and bottoms both rise with the index.
    const auto first_where = [&](auto&& holds) {
        std::size_t lo = 0;
        std::size_t hi = column.tops.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (holds(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const std::size_t begin = first_where([&](std::size_t i) { return column.bottom(i) >= top; });
    const std::size_t end = first_where([&](std::size_t i) { return column.tops[i] > bottom; });
    // An inverted span stays empty: with bottoms 10, 42, 64 and tops 0, 12, 44, asking for 50 to 0
    // finds 2 and 1, returned as {2, 2}.
    return {begin, std::max(begin, end)};
}

}  // namespace ts::ui
