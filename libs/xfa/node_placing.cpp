/*
 * Turns template nodes into page items at given rectangles, and measures table rows and wrapped
 * lines on the way. place_node is the way in: it picks the handler for the node's kind, and
 * containers call it again for their children. A container measures a child first and then hands
 * it a rectangle, so position and size are decided by the parent. Items go into the shared
 * LayoutState in call order, which is why borders and fills are placed before content. A failed
 * LayoutResult is passed straight up and ends the walk, and nothing here takes back items already
 * placed.
 */
#include "xfa/node_placing.hpp"

#include <algorithm>

#include "xfa/exclusion_group.hpp"
#include "xfa/field_layout.hpp"
#include "xfa/pagination.hpp"
#include "xfa/sibling_indices.hpp"

namespace ts::xfa {

namespace {

// Margins wider than the rectangle give size zero rather than a negative one: a width of 10 with
// margins of 6 and 6 becomes 0.
LayoutRect inset(LayoutRect rect, const XfaInsets& m) {
    return {rect.x + m.left, rect.y + m.top, std::max(rect.w - m.left - m.right, 0.0),
            std::max(rect.h - m.top - m.bottom, 0.0)};
}

// Children at their own x and y by anchor, measured at the width less x.
LayoutResult place_positioned(LayoutState& state, const std::vector<XfaNode>& children,
                              LayoutRect inner, const StyleContext& style, std::size_t depth) {
    const auto indices = same_name_indices(children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const XfaCommon& props = children[i].props();
        if (!takes_part_in_layout(props)) continue;
        const double x = props.x.value_or(0);
        const double y = props.y.value_or(0);
        // A child that starts past the right edge is still measured at a width of 1: x 120 in a
        // width of 100 would otherwise give -20.
        const MeasuredSize size =
            measure_node(state, children[i], std::max(inner.w - x, 1.0), style, depth);
        // The anchor is a fraction of the child's size: x 50, width 20 and anchor_x 0.5 put the
        // left edge at inner.x + 40.
        const LayoutRect rect{inner.x + x - size.w * props.anchor_x,
                              inner.y + y - size.h * props.anchor_y, size.w, std::max(size.h, 0.0)};
        // Positioned instances share their place, as the template puts them.
        const std::uint64_t count = instance_count(state, children[i], style.som_path);
        for (std::uint64_t k = 0; k < count; ++k) {
            // The rectangle is the same for each instance, but the occurrence grows with k, which
            // keeps their SOM paths apart.
            auto placed = place_node(state, children[i], rect, style, depth, indices[i] + k);
            if (!placed) return placed;
        }
    }
    return {};
}

// The border uses the full rectangle and the content the part inside the margins. A value that
// matches none of the branches leaves just the border.
LayoutResult place_draw(LayoutState& state, const XfaDraw& draw, LayoutRect rect,
                        const StyleContext& style) {
    if (draw.props.border) {
        if (auto drawn = draw_box(state, draw.props.border, rect); !drawn) return drawn;
    }
    const LayoutRect inner = inset(rect, draw.props.margin);
    // Read after the border is drawn, so the border's items lie before this mark.
    const std::size_t before = state.has_page() ? state.pages.back().items.size() : 0;
    LayoutResult placed;
    bool span = false;
    if (std::holds_alternative<std::string>(draw.value) ||
        std::holds_alternative<std::vector<RichParagraph>>(draw.value)) {
        // A draw has no children to pass a path to, so the style is resolved without extending the
        // SOM path.
        const StyleContext own = resolve_style(draw.props, style);
        placed = place_draw_text(state, draw.value, inner, own, paragraph_format(own));
        span = true;
    } else if (const auto* picture = std::get_if<XfaImage>(&draw.value)) {
        placed = place_picture(state, picture->data, &picture->data, picture->content_type, inner);
        span = true;
    } else if (const auto* line = std::get_if<XfaLine>(&draw.value)) {
        if (line->edge.presence == XfaPresence::Visible && line->edge.thickness > 0) {
            // y grows downwards, so a rising line starts at the larger y: with y 10 and height 30
            // it runs from 40 to 10.
            const double y1 = line->rising ? inner.y + inner.h : inner.y;
            const double y2 = line->rising ? inner.y : inner.y + inner.h;
            placed = place_item(
                state, page_item::Line{inner.x, y1, inner.x + inner.w, y2,
                                       std::clamp(line->edge.thickness, 0.1, 20.0),
                                       line->edge.color, line->edge.stroke == XfaStroke::Dashed});
        }
    } else if (const auto* rectangle = std::get_if<XfaRectangle>(&draw.value)) {
        placed = draw_box(state, rectangle->border, inner);
    }
    if (!placed) return placed;
    // Only text and pictures are recorded; lines and rectangles skip this.
    if (span) record_page_span(state, before, rect.y, rect.h);
    return {};
}

// Each layout has its own way of finding a child's rectangle, but all of them skip children that
// take no part in layout and pass on the style built here.
LayoutResult place_subform(LayoutState& state, const XfaSubform& subform, LayoutRect rect,
                           const StyleContext& style, std::size_t depth, std::uint64_t occurrence) {
    if (subform.layout == ContainerLayout::Row) {
        // The row draws its own border.
        return place_row(state, subform,
                         table_column_widths(subform, rect.w - subform.props.margin.left -
                                                          subform.props.margin.right),
                         rect, style, depth, occurrence);
    }
    if (subform.props.border) {
        if (auto drawn = draw_box(state, subform.props.border, rect); !drawn) return drawn;
    }
    // Carries this occurrence's SOM path, which the instance counts of the children are looked up
    // by.
    const StyleContext own = child_style(subform.props, style, occurrence);
    const XfaInsets& m = subform.props.margin;
    const LayoutRect inner{rect.x + m.left, rect.y + m.top,
                           std::max(rect.w - m.left - m.right, 0.0), rect.h};
    const auto& children = subform.children;
    const auto indices = same_name_indices(children);
    switch (subform.layout) {
        case ContainerLayout::Position:
            // Positioned children sit two levels deeper, so nested positioned containers reach the
            // depth limit sooner than stacked ones.
            return place_positioned(state, children, inner, own, depth + 2);
        case ContainerLayout::Tb: {
            double y = inner.y;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (!takes_part_in_layout(children[i].props())) continue;
                // Measured once for all instances. Three instances of height 20 starting at y 100
                // land at 100, 120 and 140.
                const MeasuredSize size = measure_node(state, children[i], inner.w, own, depth + 1);
                const std::uint64_t count = instance_count(state, children[i], own.som_path);
                for (std::uint64_t k = 0; k < count; ++k) {
                    const LayoutRect at{inner.x, y, size.w, std::max(size.h, 0.0)};
                    auto placed =
                        place_node(state, children[i], at, own, depth + 1, indices[i] + k);
                    if (!placed) return placed;
                    y += size.h;
                }
            }
            return {};
        }
        case ContainerLayout::Table: {
            // Worked out once for the table, so that the cells of all its rows line up.
            const std::vector<double> columns = table_column_widths(subform, inner.w);
            double y = inner.y;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (!takes_part_in_layout(children[i].props())) continue;
                const XfaSubform* row = NodeRef(children[i]).subform();
                if (row != nullptr && row->layout == ContainerLayout::Row) {
                    // The height must be known before placing, because the row's border and cells
                    // are sized from the rectangle it is given.
                    const double h = row_height(state, *row, columns, inner.w, own, depth + 1);
                    auto placed = place_row(state, *row, columns, {inner.x, y, inner.w, h}, own,
                                            depth + 1, indices[i]);
                    if (!placed) return placed;
                    y += h;
                } else {
                    // Anything but a row ignores the columns and takes a line of its own at its
                    // measured size.
                    const MeasuredSize size =
                        measure_node(state, children[i], inner.w, own, depth + 1);
                    auto placed =
                        place_node(state, children[i], {inner.x, y, size.w, std::max(size.h, 0.0)},
                                   own, depth + 1, indices[i]);
                    if (!placed) return placed;
                    y += size.h;
                }
            }
            return {};
        }
        case ContainerLayout::LrTb:
        case ContainerLayout::RlTb: {
            // The depth goes in unchanged because wrap_into_lines adds one itself, so children are
            // measured at the same depth as they are placed.
            const LinePlacements lines =
                wrap_into_lines(state, children, inner.w, own, depth, own.som_path);
            for (const LinePlacement& p : lines.placements) {
                // Right-to-left mirrors the same placements: in a width of 100, an item at 0 of
                // width 30 starts at 70.
                const double x = subform.layout == ContainerLayout::LrTb
                                     ? inner.x + p.x
                                     : inner.x + inner.w - p.x - p.w;
                auto placed = place_node(state, children[p.child], {x, inner.y + p.y, p.w, p.h},
                                         own, depth + 1, indices[p.child] + p.instance);
                if (!placed) return placed;
            }
            return {};
        }
        // Rows have already returned above; this case only completes the switch.
        case ContainerLayout::Row:
            break;
    }
    return {};
}

}  // namespace

LayoutResult place_node(LayoutState& state, NodeRef entry, LayoutRect rect,
                        const StyleContext& style, std::size_t depth, std::uint64_t occurrence) {
    // Counted before the checks below, so hidden and too deeply nested nodes use up the allowance
    // as well.
    if (auto counted = count_container_call(state); !counted) return counted;
    const XfaCommon& props = entry.props();
    // Skipping counts as success, so siblings are still placed. A node exactly at the limit is
    // placed too.
    if (depth > kLayoutDepthLimit || props.presence != XfaPresence::Visible) return {};
    switch (entry.kind()) {
        case XfaNodeKind::Area: {
            // An area gets no border or margin here; its children are positioned in the whole
            // rectangle.
            const StyleContext own = child_style(props, style, occurrence);
            return place_positioned(state, entry.area()->children, rect, own, depth + 2);
        }
        case XfaNodeKind::Field: {
            // Unlike in place_draw, the mark is taken before anything of the field is placed.
            const std::size_t before = state.has_page() ? state.pages.back().items.size() : 0;
            auto placed =
                lay_out_field(state, *entry.field(), rect, style, std::nullopt, occurrence);
            if (!placed) return placed;
            record_page_span(state, before, rect.y, rect.h);
            return {};
        }
        case XfaNodeKind::Draw:
            return place_draw(state, *entry.draw(), rect, style);
        case XfaNodeKind::ExclGroup:
            return lay_out_exclusion_group(state, *entry.group(), rect, style, depth, occurrence);
        case XfaNodeKind::Subform:
            return place_subform(state, *entry.subform(), rect, style, depth, occurrence);
    }
    return {};
}

// Walks the cells from left to right, giving each the summed width of the columns it spans. With
// columns 50, 30 and 20, a first cell spanning two gets 80 and the next one starts at x 80 with
// 20.
RowMeasure measure_row(LayoutState& state, const XfaSubform& row,
                       const std::vector<double>& columns, double width, const StyleContext& style,
                       std::size_t depth) {
    const StyleContext own = resolve_style(row.props, style);
    RowMeasure out;
    std::size_t column = 0;
    double x = 0;
    double tallest = 0;
    for (std::size_t i = 0; i < row.children.size(); ++i) {
        const XfaNode& child = row.children[i];
        const XfaCommon& props = child.props();
        if (!takes_part_in_layout(props)) continue;
        std::size_t span = std::max<std::size_t>(props.col_span, 1);
        double cell = 0;
        if (column < columns.size()) {
            // A span that reaches past the last column is cut to the columns left.
            span = std::min(span, columns.size() - column);
            for (std::size_t c = column; c < column + span; ++c) cell += columns[c];
        } else {
            // Cells beyond the last column use their own width, or else what remains of the row,
            // but at least 1.
            cell = props.w ? *props.w : std::max(width - x, 1.0);
        }
        const MeasuredSize size = measure_node(state, child, cell, own, depth + 1);
        // The child's index is kept because skipped children make cell and child positions differ.
        out.cells.push_back({i, x, cell, std::max(size.h, 0.0)});
        column += span;
        x += cell;
        tallest = std::max(tallest, size.h);
    }
    const XfaCommon& props = row.props;
    // A height the row sets itself is final and gets no margins added; only a height taken from
    // the cells does.
    double height = props.h ? *props.h : tallest + props.margin.top + props.margin.bottom;
    if (props.min_h) height = std::max(height, *props.min_h);
    // Applied after the minimum, so the maximum wins when they conflict: min_h 30 and max_h 20
    // give 20. A maximum of 0 means no limit.
    if (props.max_h && *props.max_h > 0) height = std::min(height, *props.max_h);
    out.height = std::max(height, 0.0);
    return out;
}

double row_height(LayoutState& state, const XfaSubform& row, const std::vector<double>& columns,
                  double width, const StyleContext& style, std::size_t depth) {
    return measure_row(state, row, columns, width, style, depth).height;
}

LayoutResult place_row(LayoutState& state, const XfaSubform& row,
                       const std::vector<double>& columns, LayoutRect rect,
                       const StyleContext& style, std::size_t depth, std::uint64_t occurrence) {
    // A table calls this function directly, without going through place_node, so the call has to
    // be counted and its depth checked here.
    if (auto counted = count_container_call(state); !counted) return counted;
    if (depth > kLayoutDepthLimit) return {};
    if (row.props.border) {
        if (auto drawn = draw_box(state, row.props.border, rect); !drawn) return drawn;
    }
    const StyleContext own = child_style(row.props, style, occurrence);
    const XfaInsets& m = row.props.margin;
    // The style already holds the row's settings; measure_row applies them a second time with the
    // same result.
    const RowMeasure cells =
        measure_row(state, row, columns, std::max(rect.w - m.left - m.right, 0.0), own, depth);
    const auto indices = same_name_indices(row.children);
    const double height = std::max(rect.h - m.top - m.bottom, 0.0);
    for (const RowCell& cell : cells.cells) {
        // Every cell gets the row's full inner height instead of its measured one, so neighbouring
        // borders meet at the bottom.
        const LayoutRect at{rect.x + m.left + cell.x, rect.y + m.top, cell.w, height};
        auto placed =
            place_node(state, row.children[cell.child], at, own, depth + 1, indices[cell.child]);
        if (!placed) return placed;
    }
    return {};
}

// Widths given by the template are used as they are, without fitting them to the available width.
// Otherwise the child subform with the most children sets the number of equal columns: four
// children in a width of 200 give 50 each.
std::vector<double> table_column_widths(const XfaSubform& table, double width) {
    if (!table.column_widths.empty()) return table.column_widths;
    // Starting at 1 keeps the division below valid for a table without subforms.
    std::size_t count = 1;
    for (const XfaNode& child : table.children) {
        if (const XfaSubform* row = NodeRef(child).subform()) {
            count = std::max(count, row->children.size());
        }
    }
    return std::vector<double>(count, width / static_cast<double>(count));
}

// Fills lines from left to right, each as tall as its tallest item. Positions are relative to the
// container's inner corner, and instances of one item may fall on different lines.
LinePlacements wrap_measured(const std::vector<WrapItem>& items, double width) {
    LinePlacements out;
    double line_x = 0;
    double line_top = 0;
    double line_height = 0;
    for (const WrapItem& item : items) {
        for (std::uint64_t k = 0; k < item.instances; ++k) {
            // An item too wide for any line still goes at the start of one, since only a line
            // already begun can break. The 0.05 absorbs rounding: 60 and 40.04 share a width of
            // 100.
            if (line_x > 0 && line_x + item.w > width + 0.05) {
                line_top += line_height;
                line_x = 0;
                line_height = 0;
            }
            out.placements.push_back(
                {item.child, k, line_x, line_top, item.w, std::max(item.h, 0.0)});
            line_x += item.w;
            line_height = std::max(line_height, item.h);
        }
    }
    // line_top covers only finished lines, so the last one is added here.
    out.height = line_top + line_height;
    return out;
}

LinePlacements wrap_into_lines(LayoutState& state, const std::vector<XfaNode>& children,
                               double width, const StyleContext& style, std::size_t depth,
                               const std::string& som_path) {
    std::vector<WrapItem> items;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!takes_part_in_layout(children[i].props())) continue;
        const MeasuredSize size = measure_node(state, children[i], width, style, depth + 1);
        // The child's index travels along because skipped children leave gaps, and callers need it
        // to find the node again.
        items.push_back({i, size.w, size.h, instance_count(state, children[i], som_path)});
    }
    return wrap_measured(items, width);
}

// The fill goes first so that the edges are drawn on top of it. No border, or one that isn't
// visible, counts as success.
LayoutResult draw_box(LayoutState& state, const std::optional<XfaBorder>& border, LayoutRect rect) {
    if (!border || border->presence != XfaPresence::Visible) return {};
    if (border->fill) {
        auto placed =
            place_item(state, page_item::FilledRect{rect.x, rect.y, rect.w, rect.h, *border->fill});
        if (!placed) return placed;
    }
    const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    for (int side = 0; side < 4; ++side) {
        const XfaEdge& edge = border->edges[side];
        // Written as a negation so that a NaN thickness is skipped too.
        if (edge.presence != XfaPresence::Visible || !(edge.thickness > 0)) continue;
        const double t = std::clamp(edge.thickness, 0.1, 20.0);
        // Lines are centred on their coordinates, so moving them in by half keeps the stroke
        // inside the box: at x 10 with thickness 2, the left line sits at 11 and covers 10 to 12.
        const double half = t / 2;
        const XfaColor colour =
            edge.stroke == XfaStroke::ThreeD ? XfaColor{0.55, 0.55, 0.55} : edge.color;
        const bool dashed = edge.stroke == XfaStroke::Dashed || edge.stroke == XfaStroke::Dotted;
        // Sides run top, right, bottom, left. This value stands for side 3, and the conditions
        // below replace it for the others.
        page_item::Line line{x + half, y, x + half, y + h, t, colour, dashed};  // left
        if (side == 0) line = {x, y + half, x + w, y + half, t, colour, dashed};
        if (side == 1) line = {x + w - half, y, x + w - half, y + h, t, colour, dashed};
        if (side == 2) line = {x, y + h - half, x + w, y + h - half, t, colour, dashed};
        if (auto placed = place_item(state, line); !placed) return placed;
    }
    return {};
}

}  // namespace ts::xfa
