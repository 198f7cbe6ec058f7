/*
 * Draws the panel menu and the two panel lists, and turns a click into an operation. Nothing here
 * changes the layout: a pick is appended to the frame state's operations and the popup is closed.
 * Each list comes in two layers, a plain function that draws the buttons and a show function that
 * wraps it in a scroll area sized beforehand. Both layers build their entries with the same
 * helper, so the measured size fits the rows drawn.
 */
#include "ui/docking/panel_menu.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "dock/validate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::Rect;

constexpr float kMaxListHeight = 360.0f;
constexpr float kFloatShift = 24.0f;

// Gives one entry per panel that accepts tabs, not one per group, so two such tabs of one group
// both appear. The moving panel is left out but its neighbours are not: picking a neighbour sends
// the panel to the end of their own group.
std::vector<PanelId> groups_to_join(PanelId moving, const DockFrameState& state) {
    std::vector<PanelId> panels;
    for (PanelId panel : dock::collect_layout_panels(*state.layout)) {
        if (panel != moving && state.callbacks.capabilities(panel).accepts_tabs) {
            panels.push_back(panel);
        }
    }
    return panels;
}

std::vector<PanelId> hidden_panels(const std::vector<std::size_t>& hidden,
                                   const std::vector<PanelId>& panels) {
    std::vector<PanelId> shown;
    for (std::size_t index : hidden) {
        // An index past the panels is skipped: indices 7 and 1 into two panels give just the
        // second.
        if (index < panels.size()) shown.push_back(panels[index]);
    }
    return shown;
}

std::string title_of(DockFrameState& state, PanelId panel) {
    const DockStyle& style = *state.style;
    return state.viewer->panel_tab_title(panel, state.callbacks.title(panel), style,
                                         style.colors.text);
}

// A vertical scroll area as tall as its buttons, at most 360 points; the
// buttons are known before drawing, so the size is too.
template <typename Body>
void list_scroll_area(DockFrameState& state, const char* id, const std::vector<PanelId>& panels,
                      Body body) {
    // With no rows the height below would be negative, which BeginChild reads as an offset from
    // the remaining space.
    if (panels.empty()) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float rows = static_cast<float>(panels.size());
    // The last row has no gap after it: three 20-point buttons with 4 points of spacing take 3 *
    // 24 - 4 = 68.
    const float content = rows * ImGui::GetFrameHeightWithSpacing() - style.ItemSpacing.y;
    const bool scrolls = content > kMaxListHeight;
    float width = 0;
    for (PanelId panel : panels) {
        std::string storage;
        const std::string shown(text_for_imgui(title_of(state, panel), storage));
        width = std::max(width, ImGui::CalcTextSize(shown.c_str(), nullptr, true).x);
    }
    // A vertical scrollbar takes its width from the content, so room for it is added only when the
    // list scrolls.
    width += 2 * style.FramePadding.x + (scrolls ? style.ScrollbarSize : 0);
    ImGui::BeginChild(id, {width, std::min(content, kMaxListHeight)}, false,
                      ImGuiWindowFlags_NoSavedSettings);
    body();
    // ImGui requires EndChild even when BeginChild returns false.
    ImGui::EndChild();
}

}  // namespace

// An area from x 1200 to 1430 moves to 1224 to 1454; on a screen 1440 wide it is pushed back to
// 1210 to 1440, its width kept. Without a drawable screen there is nothing to clamp to.
Rect float_panel_rect(const Rect& area, const Rect& screen) {
    const Rect moved{area.min_x + kFloatShift, area.min_y + kFloatShift, area.max_x + kFloatShift,
                     area.max_y + kFloatShift};
    return dock::drawable(screen) ? dock::clamp_rect_into(screen, moved) : moved;
}

void move_to_group_list(PanelId moving, DockFrameState& state) {
    for (PanelId panel : groups_to_join(moving, state)) {
        // The panel serves as the ID, so two panels with equal titles still get separate buttons.
        ImGui::PushID(static_cast<int>(panel));
        if (panel_title_button(state, panel)) {
            // An empty Tab names no tab to insert before, so the panel goes to the end of the
            // group.
            state.operations.push_back(
                {DockOperation::Move{moving, panel, {dock::DockPlacement::Tab{}}}});
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

void show_move_to_group_list(PanelId moving, DockFrameState& state) {
    list_scroll_area(state, "move-to-group", groups_to_join(moving, state),
                     [&] { move_to_group_list(moving, state); });
}

void show_move_to_group_submenu(PanelId moving, DockFrameState& state) {
    show_move_to_group_list(moving, state);
}

void overflow_tab_list(const std::vector<std::size_t>& hidden, const std::vector<PanelId>& panels,
                       DockFrameState& state) {
    for (PanelId panel : hidden_panels(hidden, panels)) {
        ImGui::PushID(static_cast<int>(panel));
        if (panel_title_button(state, panel)) {
            state.operations.push_back({DockOperation::Activate{panel}});
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

void show_overflow_tab_list(const std::vector<std::size_t>& hidden,
                            const std::vector<PanelId>& panels, DockFrameState& state) {
    list_scroll_area(state, "overflow-tabs", hidden_panels(hidden, panels),
                     [&] { overflow_tab_list(hidden, panels, state); });
}

void panel_menu(const PanelMenuCapture& capture) {
    DockFrameState& state = *capture.state;
    const DockStyle& style = *state.style;
    // The returned copy outlives the local storage, and at each call it lasts until ImGui has read
    // the c_str().
    const auto label = [&](const std::string& text) {
        std::string storage;
        return std::string(
            text_for_imgui(state.viewer->menu_label(text, style, style.colors.text), storage));
    };
    state.viewer->panel_menu_extras(capture.panel);
    if (capture.movable) {
        // The floatable test comes first, so the viewer is not asked for the label of an entry
        // that is not drawn.
        if (capture.floatable && ImGui::MenuItem(label(style.texts.float_panel).c_str())) {
            const ImVec2 display = ImGui::GetIO().DisplaySize;
            const Rect r = float_panel_rect(capture.area, {0, 0, display.x, display.y});
            // Float takes a corner and a size, not two corners: 34, 124 to 334, 624 becomes 34,
            // 124, 300, 500.
            state.operations.push_back(
                {DockOperation::Float{capture.panel, {r.min_x, r.min_y, r.width(), r.height()}}});
            ImGui::CloseCurrentPopup();
        }
        // With no other group to join the entry stays, greyed, instead of
        // opening an empty list.
        const bool any_group = !groups_to_join(capture.panel, state).empty();
        if (ImGui::BeginMenu(label(style.texts.move_to_group).c_str(), any_group)) {
            show_move_to_group_submenu(capture.panel, state);
            // EndMenu may be called only when BeginMenu returned true.
            ImGui::EndMenu();
        }
    }
    // Closing does not depend on movable: a fixed panel can still offer this entry.
    if (capture.closable && ImGui::MenuItem(label(style.texts.close_panel).c_str())) {
        state.operations.push_back({DockOperation::Close{capture.panel}});
        ImGui::CloseCurrentPopup();
    }
}

void panel_context_menu_closure(const PanelMenuCapture& capture) { panel_menu(capture); }

}  // namespace ts::ui
