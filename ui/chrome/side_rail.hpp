#pragma once
// The rail beside the document (one button per side panel, the view bar at
// its lower end) and the "Side panels" menu, which choose the same panel.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// What the tool rail shows, from the active tab and its session.
struct RailFacts {
    Workspace* workspace = nullptr;
    bool side_panel_docked = false;  // the docking layout shows the side panel
    DocumentTab* tab = nullptr;      // the active tab
    // Border, secondary text, accent and field background.
    std::array<Color32, 4> colours{};
    bool has_comments = false;
    bool has_bookmarks = false;
    bool has_form_fields = false;
    bool has_layers = false;
    bool has_attachments = false;
    bool is_signed = false;
    bool has_accessibility_report = false;
    std::size_t page_count = 0;
    std::span<const PageInfo> pages;  // the active tab's, for their labels
};

inline constexpr float kRailSpacing = 4.0f;

// Draws the rail for the active tab that `facts` describes; gives the
// command the view bar's "Page display" menu chose, to run after the rail.
std::optional<std::string> side_rail(const RailFacts& facts);

// Eleven radio entries, the chosen panel checked; a click chooses its
// panel (again, if it was chosen: the menu never closes a panel).
void side_panels_menu(Workspace& workspace);

}  // namespace ts::ui
