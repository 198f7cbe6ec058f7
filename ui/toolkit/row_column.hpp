#pragma once
// A vertical list's layout from its rows' heights: each row's top relative
// to the list's top, so that a frame finds the rows in view with a binary
// search and lays out only those.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace ts::ui {

struct RowColumn {
    std::vector<float> tops;
    std::vector<float> heights;
    float end = 0;  // the list's full height
    float centre(std::size_t i) const { return tops[i] + heights[i] / 2; }
    float bottom(std::size_t i) const { return tops[i] + heights[i]; }
};

// Rows stacked from the top with `gap` after each.
RowColumn stacked_rows(std::vector<float> heights, float gap);
// The tops and the end again after heights changed.
void restack_rows(RowColumn& column, float gap);

// The first and one past the last row that reach into [top, bottom].
std::pair<std::size_t, std::size_t> rows_in(const RowColumn& column, float top, float bottom);

}  // namespace ts::ui
