/*
 * Lays out the fields of one group inside a box and passes each to lay_out_field as a radio
 * button. arrange_fields first measures the fields and places them relative to the area inside the
 * margins; lay_out_exclusion_group then adds the box's origin and what the buttons share, namely
 * the group name and the data value that picks the selected one. A field's position in
 * group.fields travels with its rectangle, because hidden fields drop out of the arrangement but
 * still count for numbering.
 */
#include "xfa/exclusion_group.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/content_measure.hpp"
#include "xfa/field_layout.hpp"
#include "xfa/node_placing.hpp"
#include "xfa/sibling_indices.hpp"

namespace ts::xfa {

namespace {

// The index points into group.fields, not into the arranged list. x and y are measured from the
// corner of the area inside the margins.
struct ArrangedField {
    std::size_t index = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

std::vector<ArrangedField> arrange_fields(LayoutState& state, const XfaExclGroup& group,
                                          double inner_w, const StyleContext& style,
                                          std::size_t depth) {
    std::vector<ArrangedField> out;
    const auto& fields = group.fields;
    if (group.layout == ContainerLayout::Position || group.layout == ContainerLayout::Tb) {
        double y = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const XfaCommon& props = fields[i].props;
            if (!takes_part_in_layout(props)) continue;
            if (group.layout == ContainerLayout::Tb) {
                // Fields stack downwards, and y grows only here, so a field that takes no part in
                // layout leaves no gap.
                const MeasuredSize size = measure_node(state, fields[i], inner_w, style, depth + 1);
                out.push_back({i, 0, y, size.w, size.h});
                y += size.h;
                continue;
            }
            // Only the width right of x is offered to the field. The floor of 1 keeps that width
            // positive: with inner_w 100 and x 120 the field gets 1, not -20.
            const double x = props.x.value_or(0);
            const MeasuredSize size =
                measure_node(state, fields[i], std::max(inner_w - x, 1.0), style, depth + 1);
            // The anchor is a share of the field's size, so this needs the measured size first: x
            // 50, anchor_x 0.5 and width 20 put the left edge at 40.
            out.push_back({i, x - props.anchor_x * size.w,
                           props.y.value_or(0) - props.anchor_y * size.h, size.w, size.h});
        }
        return out;
    }
    std::vector<WrapItem> items;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!takes_part_in_layout(fields[i].props)) continue;
        const MeasuredSize size = measure_node(state, fields[i], inner_w, style, depth + 1);
        items.push_back({i, size.w, size.h, 1});
    }
    // Wrapping needs the sizes of all items up front, hence the separate loop above. p.child
    // brings back the index into group.fields.
    for (const LinePlacement& p : wrap_measured(items, inner_w).placements) {
        out.push_back({p.child, p.x, p.y, p.w, p.h});
    }
    return out;
}

}  // namespace

// Stops at the first failure, be it the border or a field, and returns it; later fields are then
// not laid out.
LayoutResult lay_out_exclusion_group(LayoutState& state, const XfaExclGroup& group, LayoutRect box,
                                     const StyleContext& style, std::size_t depth,
                                     std::uint64_t occurrence) {
    if (group.props.border) {
        if (auto drawn = draw_box(state, group.props.border, box); !drawn) return drawn;
    }
    // The group's own style and path: the data lookup uses its som_path, and every field below is
    // laid out under it.
    const StyleContext own = child_style(group.props, style, occurrence);
    std::optional<std::string> group_value;
    // Trimmed so that data such as "  B " still selects "B". With no data the value stays unset
    // and no button is selected.
    if (auto text = state.data_text(own.som_path)) {
        group_value = std::string(base::trim_white_space(*text));
    }
    const XfaInsets& m = group.props.margin;
    const double inner_w = std::max(box.w - m.left - m.right, 0.0);
    const double origin_x = box.x + m.left;
    const double origin_y = box.y + m.top;
    const std::vector<ArrangedField> arranged = arrange_fields(state, group, inner_w, own, depth);
    // Taken over all fields, hidden ones too, so that a.index is valid here as well.
    const auto indices = same_name_indices(group.fields);
    // Asked for once, before the loop, so that all buttons carry the same name.
    const std::string group_name = unique_field_name(state, group.props.name.value_or("group"));
    for (const ArrangedField& a : arranged) {
        const XfaField& field = group.fields[a.index];
        GroupContext context;
        context.tool_tip = field.tooltip ? field.tooltip : group.tooltip;
        context.group_name = group_name;
        if (!field.display_items.empty() &&
            !base::trim_white_space(field.display_items.front()).empty()) {
            context.export_value = field.display_items.front();
        } else {
            // Without a usable first item the button is numbered by its place in group.fields: the
            // third field exports "3" even when the second is hidden.
            context.export_value = std::to_string(a.index + 1);
        }
        context.selected = group_value && *group_value == context.export_value;
        const LayoutRect rect{origin_x + a.x, origin_y + a.y, a.w, std::max(a.h, 0.0)};
        auto placed = lay_out_field(state, field, rect, own, context, indices[a.index]);
        if (!placed) return placed;
    }
    return {};
}

}  // namespace ts::xfa
