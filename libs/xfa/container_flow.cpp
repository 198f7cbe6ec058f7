/*
 * Lays out subforms that grow with their content, moving the cursor down and opening areas and
 * pages on the way. flow_subform settles the breaks, the instance count and the width, then places
 * the subform as one measured block or passes its children to flow_children. That calls
 * flow_subform again for flowing children, flow_rows for table rows and place_block for the rest.
 * The position lives in the shared state (cursor, content, area_state), so siblings must be laid
 * out in document order, and the first error ends the walk.
 */
#include "xfa/container_flow.hpp"

#include <algorithm>

#include "xfa/block_placing.hpp"
#include "xfa/content_measure.hpp"
#include "xfa/node_placing.hpp"
#include "xfa/sibling_indices.hpp"

namespace ts::xfa {

namespace {

// A fixed height turns even a top-to-bottom or table subform into a block, which is measured and
// placed as one piece.
bool flows_itself(const XfaNode& child) {
    const XfaSubform* subform = NodeRef(child).subform();
    return subform != nullptr && !subform->props.h &&
           (subform->layout == ContainerLayout::Tb || subform->layout == ContainerLayout::Table);
}

LayoutResult place_measured_block(LayoutState& state, const XfaNode& child, double inner_x,
                                  double inner_w, const StyleContext& style, std::size_t depth,
                                  std::uint64_t index) {
    const MeasuredSize size = measure_node(state, child, inner_w, style, depth);
    return place_block(state, child, inner_x, size.w, size.h, style, depth, index);
}

// Rows repeat for the data and move on to the next content area when
// they do not fit; the overflow leader heads every area a move opens.
LayoutResult flow_rows(LayoutState& state, const XfaSubform& row, const XfaSubform* leader,
                       const std::vector<double>& columns, double inner_x, double inner_w,
                       const StyleContext& style, std::size_t depth, std::uint64_t base,
                       std::uint64_t leader_base) {
    const std::uint64_t count = instance_count(state, row, style.som_path);
    warn_rows_cut(state, row, style.som_path, count);
    for (std::uint64_t j = 0; j < count; ++j) {
        const double h = row_height(state, row, columns, inner_w, style, depth);
        // Without a page there is no bottom to pass, so a row fits at any height.
        const bool fits =
            !state.has_page() || state.content.y + state.content.h + 0.01 >= state.cursor + h;
        // A row that does not fit a fresh area is placed there anyway; moving on again would
        // repeat without end for a row higher than the area.
        if (!fits && state.area_state == AreaState::Used) {
            if (auto moved = next_content_area(state); !moved) return moved;
            // When the leader is the row being repeated, it is not drawn an extra time. The row's
            // fit is not tested again below a leader, so a move happens at most once per row.
            if (leader != nullptr && leader != &row) {
                const double lh = row_height(state, *leader, columns, inner_w, style, depth);
                auto placed =
                    place_row(state, *leader, columns, {inner_x, state.cursor, inner_w, lh}, style,
                              depth, leader_base);
                if (!placed) return placed;
                state.cursor += lh;
                state.area_state = AreaState::Used;
            }
        }
        // The cursor is read here, after a possible move and leader, and j is added to the base so
        // that each instance has its own index.
        auto placed = place_row(state, row, columns, {inner_x, state.cursor, inner_w, h}, style,
                                depth, base + j);
        if (!placed) return placed;
        state.cursor += h;
        state.area_state = AreaState::Used;
    }
    return {};
}

LayoutResult flow_children(LayoutState& state, const XfaSubform& subform, double inner_x,
                           double inner_w, const StyleContext& style, std::size_t depth) {
    const auto& children = subform.children;
    // Gives each child its starting index among siblings of the same name; repeated instances
    // count on from there.
    const auto indices = same_name_indices(children);
    const bool table = subform.layout == ContainerLayout::Table;
    std::vector<double> columns;
    const XfaSubform* leader = nullptr;
    std::uint64_t leader_base = 0;
    if (table) {
        columns = table_column_widths(subform, inner_w);
        if (subform.overflow_leader) {
            // The first row with the leader's name is taken, along with its own index, so that
            // every repeat of it is placed under the same occurrence.
            for (std::size_t i = 0; i < children.size(); ++i) {
                const XfaSubform* row = NodeRef(children[i]).subform();
                if (row != nullptr && row->layout == ContainerLayout::Row &&
                    row->props.name == subform.overflow_leader) {
                    leader = row;
                    leader_base = indices[i];
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const XfaNode& child = children[i];
        if (!takes_part_in_layout(child.props())) continue;
        LayoutResult done;
        const XfaSubform* child_subform = NodeRef(child).subform();
        // A flowing child is passed on once, since flow_subform repeats it itself. Counting
        // instances here as well would multiply them.
        if (flows_itself(child)) {
            done = flow_subform(state, *child_subform, FlowSpace{inner_x, inner_w}, style,
                                depth + 1, indices[i]);
        } else if (table && child_subform != nullptr &&
                   child_subform->layout == ContainerLayout::Row) {
            done = flow_rows(state, *child_subform, leader, columns, inner_x, inner_w, style,
                             depth + 1, indices[i], leader_base);
        } else {
            // A block subform repeats below itself, once per instance.
            const std::uint64_t count = instance_count(state, child, style.som_path);
            for (std::uint64_t k = 0; k < count && done; ++k) {
                done = place_measured_block(state, child, inner_x, inner_w, style, depth + 1,
                                            indices[i] + k);
            }
        }
        if (!done) return done;
    }
    return {};
}

}  // namespace

// Breaks belong to the whole run of instances: one before the first and one after the last, not
// one around each.
LayoutResult flow_subform(LayoutState& state, const XfaSubform& subform,
                          std::optional<FlowSpace> available, const StyleContext& style,
                          std::size_t depth, std::uint64_t occurrence) {
    // Content nested past the limit is left out without an error, while a spent measuring budget
    // fails the layout.
    if (depth > kLayoutDepthLimit) return {};
    if (measure_budget_spent(state)) return std::unexpected(nested_too_deeply());
    const XfaCommon& props = subform.props;

    // No break is made when the page has only just begun, that is, in its first content area and
    // still fresh; otherwise an empty page would be left.
    if (subform.break_before && state.has_page() &&
        (state.area_state != AreaState::Fresh || state.content_area != 0)) {
        if (auto broke = break_to_new_page(state); !broke) return broke;
    }
    const std::uint64_t count = instance_count(state, subform, style.som_path);
    warn_rows_cut(state, subform, style.som_path, count);

    // Children sent here by flow_children are never blocks, as flows_itself has already ruled that
    // out. The block case serves callers that pass in a subform with a fixed height or another
    // layout.
    const bool block = !props.h ? !(subform.layout == ContainerLayout::Tb ||
                                    subform.layout == ContainerLayout::Table)
                                : true;
    for (std::uint64_t n = 0; n < count; ++n) {
        // Every instance counts, so empty repeating nests end in time too.
        if (auto counted = count_container_call(state); !counted) return counted;
        // The children inherit this instance's own style, while the block path below passes the
        // outer style and the occurrence on instead.
        const StyleContext own = child_style(props, style, occurrence + n);
        double x = 0;
        double available_w = 612;
        if (available) {
            x = available->x;
            available_w = available->w;
        } else if (state.has_page()) {
            // Looked up again for each instance, because the one before may have ended in an area
            // with another position or width.
            x = state.content.x;
            available_w = state.content.w;
        }
        // The maximum is applied after the minimum and wins over it: with 540 available, a minimum
        // of 300 and a maximum of 200 give 200. A maximum of 0 sets no limit. The upper bound of
        // at least 1 keeps the clamp's range valid when no width is available.
        double width = props.w.value_or(available_w);
        if (props.min_w) width = std::max(width, *props.min_w);
        if (props.max_w && *props.max_w > 0) width = std::min(width, *props.max_w);
        width = std::clamp(width, 0.0, std::max(available_w, 1.0));

        LayoutResult done;
        if (block) {
            const double height = measure_node(state, subform, width, style, depth).h;
            done = place_block(state, subform, x, width, height, style, depth, occurrence + n);
        } else {
            // Negative top and bottom margins count as zero, so they cannot pull the cursor back
            // up over what is already placed.
            if (state.has_page()) state.cursor += std::max(props.margin.top, 0.0);
            const double inner_w = std::max(width - props.margin.left - props.margin.right, 1.0);
            done = flow_children(state, subform, x + props.margin.left, inner_w, own, depth);
            if (done && state.has_page()) state.cursor += std::max(props.margin.bottom, 0.0);
        }
        if (!done) return done;
    }
    if (subform.break_after) return break_to_new_page(state);
    return {};
}

}  // namespace ts::xfa
