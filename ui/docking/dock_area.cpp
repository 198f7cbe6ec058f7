#include "ui/docking/dock_area.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "dock/validate.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::kUnbounded;
using dock::Rect;

constexpr float kGripSize = 12.0f;
constexpr float kGripArrowStep = 8.0f;
constexpr float kWindowMinWidth = 40.0f;
constexpr float kWindowMinExtraHeight = 20.0f;

float cap(float v) { return std::min(v, kUnbounded); }

// A not-a-number size takes the bound.
float fit_between(float v, float lo, float hi) {
    if (std::isnan(v)) return lo;
    return std::min(std::max(v, lo), hi);
}

PanelSizeLimits group_limits(const DockFrameState& state, const std::vector<PanelId>& panels) {
    const DockStyle& style = *state.style;
    if (panels.empty()) return {0, style.header_height, kUnbounded, kUnbounded};
    PanelSizeLimits out{style.min_panel, style.min_panel, kUnbounded, kUnbounded};
    for (PanelId panel : panels) {
        const PanelSizeLimits limits = state.callbacks.limits(panel);
        out.min_width = std::max(out.min_width, limits.min_width);
        out.min_height = std::max(out.min_height, limits.min_height);
        out.max_width = std::min(out.max_width, limits.max_width);
        out.max_height = std::min(out.max_height, limits.max_height);
    }
    out.max_width = std::max(out.max_width, out.min_width);
    out.max_height = std::max(out.max_height, out.min_height);
    const dock::PanelCapabilities none{};
    const bool headerless = panels.size() == 1 && state.callbacks.capabilities(panels[0]) == none;
    if (!headerless) {
        out.min_height = cap(out.min_height + style.header_height);
        out.max_height = cap(out.max_height + style.header_height);
    }
    return out;
}

PanelSizeLimits stack_limits(const DockFrameState& state,
                             const std::vector<dock::StackEntry>& entries) {
    const DockStyle& style = *state.style;
    if (entries.empty()) return {0, 0, kUnbounded, kUnbounded};
    PanelSizeLimits out{style.min_panel, 0, kUnbounded, kUnbounded};
    double height = 0;
    for (const dock::StackEntry& entry : entries) {
        const PanelSizeLimits limits = state.callbacks.limits(entry.panel);
        out.min_width = std::max(out.min_width, limits.min_width);
        out.max_width = std::min(out.max_width, limits.max_width);
        height += style.header_height;
        if (entry.open) height += std::max(limits.min_height, style.min_panel);
    }
    out.min_width = cap(out.min_width);
    out.min_height = cap(static_cast<float>(std::min<double>(height, kUnbounded)));
    out.max_width = std::max(out.max_width, out.min_width);
    return out;
}

PanelSizeLimits split_limits(const DockFrameState& state, const dock::DockNode::Split& split) {
    const PanelSizeLimits a = node_size_limits(state, *split.first);
    const PanelSizeLimits b = node_size_limits(state, *split.second);
    const float gap = state.style->gap;
    PanelSizeLimits out;
    if (split.axis == dock::SplitAxis::Horizontal) {
        out = {a.min_width + b.min_width + gap, std::max(a.min_height, b.min_height),
               a.max_width + b.max_width + gap, std::min(a.max_height, b.max_height)};
    } else {
        out = {std::max(a.min_width, b.min_width), a.min_height + b.min_height + gap,
               std::min(a.max_width, b.max_width), a.max_height + b.max_height + gap};
    }
    out.max_width = std::max(out.max_width, out.min_width);
    out.max_height = std::max(out.max_height, out.min_height);
    return {cap(out.min_width), cap(out.min_height), cap(out.max_width), cap(out.max_height)};
}

std::string floating_layer_name(PanelId first) {
    return "tessolan-docking##floating-" + std::string(panel_id_name(first));
}

// The floating windows with panels, bottom to top in the toolkit's window
// order; windows not shown yet come last.
std::vector<const dock::Floating*> floating_order(const dock::Layout& layout) {
    const ImVector<ImGuiWindow*>& windows = ImGui::GetCurrentContext()->Windows;
    std::vector<std::pair<int, const dock::Floating*>> keyed;
    for (const dock::Floating& window : layout.floating) {
        if (window.panels.empty()) continue;
        const ImGuiWindow* shown =
            ImGui::FindWindowByName(floating_layer_name(window.panels[0]).c_str());
        const int position =
            shown ? windows.index_from_ptr(windows.find(const_cast<ImGuiWindow*>(shown)))
                  : windows.Size;
        keyed.emplace_back(position, &window);
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<int, const dock::Floating*>::first);
    std::vector<const dock::Floating*> out;
    for (const auto& [position, window] : keyed) out.push_back(window);
    return out;
}

void resize_grip(DockFrameState& state, const dock::Floating& window, const Rect& rect,
                 const PanelSizeLimits& limits, const Rect& screen, ImGuiID layer) {
    const DockStyle& style = *state.style;
    const ImVec2 min(std::max(rect.min_x, rect.max_x - kGripSize),
                     std::max(rect.min_y, rect.max_y - kGripSize));
    const ImRect grip(min, {rect.max_x, rect.max_y});
    // The grip lies over the corner of the panel body, a child window, and
    // takes the pointer there.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* hovered = g.HoveredWindow;
    if (hovered && hovered->RootWindow == ImGui::GetCurrentWindow()) {
        g.HoveredWindow = ImGui::GetCurrentWindow();
    }
    const Response r = interact_rect(memory_id("resize", layer), grip);
    g.HoveredWindow = hovered;
    record_widget(r, WidgetRole::Button, style.texts.resize_window);
    register_owned(state, r.id);
    if (r.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::ResizeNwSe);
    draws_own_focus_ring(r.id);
    ImVec2 change = drag_motion(r);
    // The arrows are the grip's once the keyboard moved to it; after a drag
    // with the pointer they stay the page's.
    if (r.keyboard_focused) {
        if (named_key_pressed(ImGuiKey_LeftArrow)) change.x -= kGripArrowStep;
        if (named_key_pressed(ImGuiKey_RightArrow)) change.x += kGripArrowStep;
        if (named_key_pressed(ImGuiKey_UpArrow)) change.y -= kGripArrowStep;
        if (named_key_pressed(ImGuiKey_DownArrow)) change.y += kGripArrowStep;
    }
    if ((change.x != 0 || change.y != 0) && std::isfinite(change.x) && std::isfinite(change.y)) {
        const float min_w = std::max(limits.min_width, kWindowMinWidth);
        const float min_h =
            std::max(limits.min_height, style.header_height + kWindowMinExtraHeight);
        float w = std::max(rect.width() + change.x, min_w);
        float h = std::max(rect.height() + change.y, min_h);
        w = std::min({w, limits.max_width, screen.width()});
        h = std::min({h, limits.max_height, screen.height()});
        state.operations.push_back(
            {DockOperation::MoveFloating{window.panels[0], {rect.min_x, rect.min_y, w, h}}});
    }
    if (r.dragged || r.hovered || r.keyboard_focused) {
        ImGui::GetWindowDrawList()->AddLine({grip.Min.x, grip.Max.y}, {grip.Max.x, grip.Min.y},
                                            style.colors.accent, 2.0f);
    }
}

void show_floating_window(DockFrameState& state, const dock::Floating& window, const Rect& screen) {
    const PanelSizeLimits limits = group_limits(state, window.panels);
    const float w = fit_between(window.rect[2], limits.min_width, limits.max_width);
    const float h = fit_between(window.rect[3], limits.min_height, limits.max_height);
    const Rect wanted{window.rect[0], window.rect[1], window.rect[0] + w, window.rect[1] + h};
    const Rect rect = dock::clamp_rect_into(screen, wanted);
    if (!dock::drawable(rect)) return;

    const std::string name = floating_layer_name(window.panels[0]);
    ImGui::SetNextWindowPos({rect.min_x, rect.min_y});
    ImGui::SetNextWindowSize({rect.width(), rect.height()});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    const bool open = ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleVar(3);
    if (open) {
        show_tab_group(state, window.panels, window.active, rect, true);
        resize_grip(state, window, rect, limits, screen, ImGui::GetCurrentWindow()->ID);
        ImGui::SetCursorScreenPos({rect.min_x, rect.min_y});
        ImGui::Dummy({rect.width(), rect.height()});
    }
    ImGui::End();
}

// Every split asks for the limits of both children, so the limits of the
// layout's nodes (alive for the whole frame) are found once, children
// first, before the tree is drawn.
void cache_limits(DockFrameState& state, const dock::DockNode& node) {
    if (const auto* split = std::get_if<dock::DockNode::Split>(&node.value)) {
        cache_limits(state, *split->first);
        cache_limits(state, *split->second);
    }
    state.limits_cache.emplace(&node, node_size_limits(state, node));
}

bool all_movable(const DockFrameState& state, const std::vector<PanelId>& panels) {
    return std::ranges::all_of(
        panels, [&](PanelId panel) { return state.callbacks.capabilities(panel).movable; });
}

void end_group_drag(DockFrameState& state) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiID id = dock_child_id(state.dock_id, "group-drag");
    const GroupDrag* drag = memory_get<GroupDrag>(context, id);
    if (!drag) return;
    const GroupDrag held = *drag;
    const auto window = std::ranges::find_if(state.layout->floating, [&](const dock::Floating& f) {
        return std::ranges::find(f.panels, held.panel) != f.panels.end() &&
               all_movable(state, f.panels);
    });
    const auto back = [&] {
        state.operations.push_back({DockOperation::MoveFloating{held.panel, held.start}});
    };
    const bool focused = state.window_focused;
    if (window == state.layout->floating.end()) {
        memory_erase(context, id);
    } else if (named_key_pressed(ImGuiKey_Escape)) {
        memory_erase(context, id);
        back();
    } else if (focused && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        return;
    } else {
        memory_erase(context, id);
        if (!focused) back();
    }
}

}  // namespace

ImGuiID dock_child_id(ImGuiID dock_id, std::string_view key) { return memory_id(key, dock_id); }

ImGuiID dock_panel_id(ImGuiID dock_id, std::string_view key, PanelId panel) {
    return memory_id(panel_id_name(panel), dock_child_id(dock_id, key));
}

ImGuiID dock_path_id(ImGuiID dock_id, const std::vector<std::uint8_t>& path) {
    return ImHashData(path.data(), path.size(), dock_child_id(dock_id, "split"));
}

void OwnedInteractions::add(ImGuiID id) {
    if (ids.size() < kMaxOwnedInteractions && seen.insert(id).second) ids.push_back(id);
}

void register_owned(DockFrameState& state, ImGuiID id) {
    if (id == 0) return;
    state.owned.add(id);
    memory_get_or_insert<OwnedInteractions>(ImGui::GetCurrentContext(),
                                            dock_child_id(state.dock_id, "owned-interactions"))
        .add(id);
}

void clear_dock_drag(ImGuiContext* context, ImGuiID dock_id) {
    memory_erase(context, dock_child_id(dock_id, "drag"));
    memory_erase(context, dock_child_id(dock_id, "group-drag"));
    const ImGuiID owned_id = dock_child_id(dock_id, "owned-interactions");
    OwnedInteractions owned;
    if (auto* found = memory_get<OwnedInteractions>(context, owned_id)) owned = std::move(*found);
    memory_erase(context, owned_id);
    if (context->ActiveId != 0 && owned.seen.contains(context->ActiveId)) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context);
        ImGui::ClearActiveID();
        ImGui::SetCurrentContext(previous);
    }
}

PanelSizeLimits node_size_limits(const DockFrameState& state, const dock::DockNode& node) {
    if (const auto found = state.limits_cache.find(&node); found != state.limits_cache.end()) {
        return found->second;
    }
    if (const auto* tabs = std::get_if<dock::DockNode::Tabs>(&node.value)) {
        return group_limits(state, tabs->panels);
    }
    if (const auto* stack = std::get_if<dock::DockNode::Stack>(&node.value)) {
        return stack_limits(state, stack->entries);
    }
    return split_limits(state, std::get<dock::DockNode::Split>(node.value));
}

std::vector<DockOperation> show_dock_area(ImGuiID dock_id, const dock::Layout& layout,
                                          const DockStyle& style, const PanelCallbacks& callbacks,
                                          DockPanelViewer& viewer, bool window_focused) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const Rect region{origin.x, origin.y, origin.x + avail.x, origin.y + avail.y};
    if (!dock::validate_layout(layout) || !valid_dock_style(style) || !dock::drawable(region)) {
        clear_dock_drag(context, dock_id);
        return {};
    }
    DockFrameState state;
    state.dock_id = dock_id;
    state.style = &style;
    state.layout = &layout;
    state.callbacks = callbacks;
    state.viewer = &viewer;
    state.window_focused = window_focused;

    if (layout.root) {
        cache_limits(state, *layout.root);
        std::vector<std::uint8_t> path;
        show_dock_node(state, *layout.root, region, path);
        ImGui::SetCursorScreenPos(origin);
        ImGui::Dummy(avail);
    }
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const Rect screen{0, 0, display.x, display.y};
    if (dock::drawable(screen)) {
        for (const dock::Floating* window : floating_order(layout)) {
            show_floating_window(state, *window, screen);
        }
    }
    end_group_drag(state);
    run_panel_drop(state);
    memory_insert(context, dock_child_id(dock_id, "owned-interactions"), state.owned);
    return std::move(state.operations);
}

}  // namespace ts::ui
