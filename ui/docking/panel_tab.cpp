// One tab of a group header, and the plain button with a panel's title.
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/docking/dock_area.hpp"
#include "ui/docking/panel_menu.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

using dock::Rect;

// Runs whether or not the menu is open: BeginPopupEx returns false for a closed popup, and
// EndPopup may be called only after it returned true, hence the early return.
void show_panel_menu(ImGuiID id, const PanelMenuCapture& capture) {
    if (!ImGui::BeginPopupEx(id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                     ImGuiWindowFlags_NoSavedSettings)) {
        return;
    }
    panel_context_menu_closure(capture);
    ImGui::EndPopup();
}

}  // namespace

void show_panel_tab(DockFrameState& state, PanelId panel, const Rect& rect, bool active,
                    const Rect& area) {
    const DockStyle& style = *state.style;
    const dock::PanelCapabilities caps = state.callbacks.capabilities(panel);
    const ImU32 color = active ? style.colors.text : style.colors.inactive_text;
    const std::string text =
        state.viewer->panel_tab_title(panel, state.callbacks.title(panel), style, color);
    const ImGuiID id = dock_panel_id(state.dock_id, "tab", panel);
    const ImGuiID menu_id = dock_panel_id(state.dock_id, "panel-menu", panel);
    // Submitted before the check for a drawable tab, so a menu that is already open keeps showing
    // while its tab has no room.
    show_panel_menu(menu_id, {&state, panel, caps.movable, caps.floatable, caps.closable, area});
    if (!dock::drawable(rect)) return;

    ImDrawList* list = ImGui::GetWindowDrawList();
    ImRect clipped({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y});
    // ClipWithFull clamps both corners into the clip rectangle, so a tab lying wholly outside gets
    // an empty box there and not an inverted one.
    clipped.ClipWithFull(ImRect(list->GetClipRectMin(), list->GetClipRectMax()));
    // Handles drawn later along the tab's edge take the pointer there.
    const Response r = interact_rect(id, clipped, true);
    draws_own_focus_ring(r.id);
    register_owned(state, id);
    record_widget(r, WidgetRole::Tab, state.callbacks.title(panel), selected_facts(active));

    list->PushClipRect(clipped.Min, clipped.Max, true);
    list->AddRectFilled({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y},
                        active || r.hovered ? style.colors.active_tab : style.colors.header_bg);
    if (!text.empty()) {
        const ImVec2 size = text_size(style.title_font, text);
        const ImVec2 centre((rect.min_x + rect.max_x) / 2, (rect.min_y + rect.max_y) / 2);
        draw_text(list, style.title_font,
                  {std::floor(centre.x - size.x / 2), std::floor(centre.y - size.y / 2)}, color,
                  text);
    }
    if (r.keyboard_focused && rect.width() > 4 && rect.height() > 4) {
        // The check for more than 4 leaves a ring with positive size after 2 is taken off each
        // side. A tab 5 wide and 20 high gives a ring of 1 by 16 and a line of min(1, 0.5) = 0.5,
        // moved in by 0.25.
        const Rect ring{rect.min_x + 2, rect.min_y + 2, rect.max_x - 2, rect.max_y - 2};
        const float width = std::min(1.0f, std::min(ring.width(), ring.height()) / 2);
        list->AddRect({ring.min_x + width / 2, ring.min_y + width / 2},
                      {ring.max_x - width / 2, ring.max_y - width / 2}, style.colors.accent, 0, 0,
                      width);
    }
    list->PopClipRect();

    if (r.clicked) state.operations.push_back({dock::DockOperation::Activate{panel}});
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // std::clamp is undefined when its upper bound lies below its lower one, so the area is
    // checked before its width and height serve as bounds. With an area from x 100 to 400, a
    // pointer at 250 gives offset 150 and one at 90 gives 0.
    if (caps.movable && r.drag_started && std::isfinite(pointer.x) && std::isfinite(pointer.y) &&
        dock::drawable(area)) {
        const ImVec2 offset(std::clamp(pointer.x - area.min_x, 0.0f, area.width()),
                            std::clamp(pointer.y - area.min_y, 0.0f, area.height()));
        memory_insert(ImGui::GetCurrentContext(), dock_child_id(state.dock_id, "drag"),
                      PanelDrag{pointer, area, offset, panel});
    }
    // The menu was submitted earlier in this function, so it first appears on the next frame.
    if (r.secondary_clicked) ImGui::OpenPopupEx(menu_id);
}

bool panel_title_button(DockFrameState& state, PanelId panel) {
    const DockStyle& style = *state.style;
    const std::string title = state.viewer->panel_tab_title(panel, state.callbacks.title(panel),
                                                            style, style.colors.text);
    std::string storage;
    // ImGui derives the button's id from this text, so two such buttons in one id scope need
    // different titles.
    return ImGui::Button(std::string(text_for_imgui(title, storage)).c_str());
}

}  // namespace ts::ui
