#pragma once
// Putting a child and everything inside it onto the current page once its
// rectangle is known, without breaking pages; tables' columns and rows,
// the line wrapping of lr-tb and rl-tb layouts, and borders.
#include <cstdint>
#include <optional>
#include <vector>

#include "xfa/content_measure.hpp"
#include "xfa/layout_state.hpp"

namespace ts::xfa {

LayoutResult place_node(LayoutState& state, NodeRef entry, LayoutRect rect,
                        const StyleContext& style, std::size_t depth, std::uint64_t occurrence);

struct RowCell {
    std::size_t child = 0;
    double x = 0;
    double w = 0;
    double h = 0;
};
struct RowMeasure {
    std::vector<RowCell> cells;
    double height = 0;
};
RowMeasure measure_row(LayoutState& state, const XfaSubform& row,
                       const std::vector<double>& columns, double width, const StyleContext& style,
                       std::size_t depth);
double row_height(LayoutState& state, const XfaSubform& row, const std::vector<double>& columns,
                  double width, const StyleContext& style, std::size_t depth);
LayoutResult place_row(LayoutState& state, const XfaSubform& row,
                       const std::vector<double>& columns, LayoutRect rect,
                       const StyleContext& style, std::size_t depth, std::uint64_t occurrence);
std::vector<double> table_column_widths(const XfaSubform& table, double width);

// One child's measured size and how many times it repeats on the lines.
struct WrapItem {
    std::size_t child = 0;
    double w = 0;
    double h = 0;
    std::uint64_t instances = 1;
};
LinePlacements wrap_measured(const std::vector<WrapItem>& items, double width);
LinePlacements wrap_into_lines(LayoutState& state, const std::vector<XfaNode>& children,
                               double width, const StyleContext& style, std::size_t depth,
                               const std::string& som_path);

LayoutResult draw_box(LayoutState& state, const std::optional<XfaBorder>& border, LayoutRect rect);

}  // namespace ts::xfa
