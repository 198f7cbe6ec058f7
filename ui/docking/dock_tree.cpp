// The walk over the docking tree: splits with their handles, and the panel
// bodies both kinds of group draw.
#include <imgui_internal.h>

#include <algorithm>

#include "ui/docking/dock_area.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::Rect;

// These two are in the same units as the layout rects: the first widens the area that grabs the
// handle, the second is the step passed to it.
constexpr float kHandleMargin = 3.0f;
constexpr float kHandleStep = 8.0f;

// Allowed extents of a split's first child; first_extent_range returns lo no greater than hi, so
// clamping to it is well defined.
struct ExtentRange {
    float lo = 0;
    float hi = 0;
};

// The range of the first extent: minima scaled down together when they do
// not fit, then the maxima where they leave room.
ExtentRange first_extent_range(float available, float min_a, float max_a, float min_b,
                               float max_b) {
    // With 300 available and minima 200 and 400, k is 0.5, so lo1 and hi1 both become 100 and the
    // handle has nowhere to go. The floor of 1 keeps the divisor away from zero.
    const float k = min_a + min_b > available ? available / std::max(min_a + min_b, 1.0f) : 1.0f;
    const float lo1 = std::min(available, k * min_a);
    const float hi1 = std::min(available, std::max(lo1, available - k * min_b));
    // The second child's maximum is a lower bound for the first: 1000 available and max_b 300
    // demand at least 700. If max_a is 500 the two maxima contradict each other, and the range
    // from the minima alone is returned.
    const float lo2 = std::max(lo1, available - max_b);
    const float hi2 = std::min(max_a, hi1);
    if (lo2 <= hi2) return {lo2, hi2};
    return {lo1, hi1};
}

void show_split(DockFrameState& state, const dock::DockNode::Split& split, const Rect& rect,
                std::vector<std::uint8_t>& path) {
    const DockStyle& style = *state.style;
    const auto stored = dock::split_layout(rect, split.axis, split.size, style.gap, 0);
    if (!stored) return;
    const bool horizontal = split.axis == dock::SplitAxis::Horizontal;
    const PanelSizeLimits a = node_size_limits(state, *split.first);
    const PanelSizeLimits b = node_size_limits(state, *split.second);
    const ExtentRange range = horizontal
                                  ? first_extent_range(stored->available, a.min_width, a.max_width,
                                                       b.min_width, b.max_width)
                                  : first_extent_range(stored->available, a.min_height,
                                                       a.max_height, b.min_height, b.max_height);
    const float shown = std::min(range.hi, std::max(range.lo, stored->first_extent));
    // Laid out again with the clamped extent, so the size limits change what is drawn while the
    // stored split size stays as it was.
    const auto layout = dock::split_layout(rect, split.axis,
                                           {dock::SplitSizeKind::FixedFirst, shown}, style.gap, 0);
    if (!layout) return;

    // Both children share this one vector: 0 leads to the first child, 1 to the second. The pop
    // must come before the handle is built, because the handle's id and the operation's path name
    // this split and not a child.
    path.push_back(0);
    show_dock_node(state, *split.first, layout->first, path);
    path.back() = 1;
    show_dock_node(state, *split.second, layout->second, path);
    path.pop_back();

    ResizeHandle handle;
    handle.range = ResizeRange{shown, range.lo, range.hi};
    handle.id = dock_path_id(state.dock_id, path);
    handle.label = style.texts.resize_panels;
    handle.separator = layout->separator;
    handle.grab_margin = kHandleMargin;
    handle.step = kHandleStep;
    handle.axis = split.axis;
    handle.color = style.colors.accent;
    const HandleResult result = resize_handle(handle);
    register_owned(state, result.response.id);
    if (!result.changed()) return;
    // With 300 shown, a range of 100 to 400 and a change of 150, wanted is 400 and the drag passed
    // on is 100. It is measured from the shown extent, not the stored one, so the edge moves from
    // where the user sees it.
    const float wanted = std::min(range.hi, std::max(range.lo, shown + result.change));
    const auto size = dock::split_size_from_drag(*layout, split.size.kind, wanted - shown, 0);
    if (!size) return;
    std::vector<bool> op_path(path.begin(), path.end());
    state.operations.push_back({DockOperation::ResizeSplit{std::move(op_path), *size}});
}

}  // namespace

void show_dock_node(DockFrameState& state, const dock::DockNode& node, const Rect& rect,
                    std::vector<std::uint8_t>& path) {
    if (!dock::drawable(rect)) return;
    if (const auto* tabs = std::get_if<dock::DockNode::Tabs>(&node.value)) {
        show_tab_group(state, tabs->panels, tabs->active, rect, false);
    } else if (const auto* stack = std::get_if<dock::DockNode::Stack>(&node.value)) {
        show_stack(state, stack->entries, rect);
    } else {
        show_split(state, std::get<dock::DockNode::Split>(node.value), rect, path);
    }
}

void show_panel_body(DockFrameState& state, PanelId panel, const Rect& rect) {
    if (!dock::drawable(rect)) return;
    ImGui::GetWindowDrawList()->AddRectFilled({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y},
                                              state.style->colors.body_bg);
    ImGui::SetCursorScreenPos({rect.min_x, rect.min_y});
    // The transparent background lets the fill above show through. The colour is popped right
    // after BeginChild so that child windows opened by the panel itself don't inherit it.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    const bool open = ImGui::BeginChild(
        dock_panel_id(state.dock_id, "body", panel), {rect.width(), rect.height()}, false,
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor();
    if (open) state.viewer->panel_body(panel);
    // ImGui requires EndChild even when BeginChild returned false.
    ImGui::EndChild();
}

}  // namespace ts::ui
