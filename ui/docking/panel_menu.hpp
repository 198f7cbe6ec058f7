#pragma once
// The panel menu (opened from a tab or stack header) and the two lists the
// dock area's menus show: the groups a panel can join and the tabs a
// header could not fit. A pick appends one operation and closes the menu.
#include <cstddef>
#include <vector>

#include "ui/docking/dock_area.hpp"

namespace ts::ui {

// What the header that opens the menu captured for it.
struct PanelMenuCapture {
    DockFrameState* state = nullptr;
    PanelId panel = PanelId::Canvas;
    bool movable = false;
    bool floatable = false;
    bool closable = false;
    dock::Rect area;
};

// The window a floated panel gets: its area moved 24 points right and down,
// kept inside the screen when the screen is drawable.
dock::Rect float_panel_rect(const dock::Rect& area, const dock::Rect& screen);

void panel_menu(const PanelMenuCapture& capture);
void panel_context_menu_closure(const PanelMenuCapture& capture);

void move_to_group_list(PanelId moving, DockFrameState& state);
void show_move_to_group_list(PanelId moving, DockFrameState& state);
void show_move_to_group_submenu(PanelId moving, DockFrameState& state);

void overflow_tab_list(const std::vector<std::size_t>& hidden, const std::vector<PanelId>& panels,
                       DockFrameState& state);
void show_overflow_tab_list(const std::vector<std::size_t>& hidden,
                            const std::vector<PanelId>& panels, DockFrameState& state);

}  // namespace ts::ui
