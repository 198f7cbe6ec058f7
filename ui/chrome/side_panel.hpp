#pragma once
// The side panels the rail and the "Side panels" menu choose between, and
// whether the side panel is on screen.
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/workspace.hpp"

namespace ts::ui {

// The App keeps the choice as one byte; kNoSidePanel (11) is none.
enum class SidePanel : std::uint8_t {
    Comments,
    Bookmarks,
    Pages,
    Fields,
    Layers,
    Attachments,
    Signatures,
    Accessibility,
    Tags,
    Search,
    Compare,
};
inline constexpr std::size_t kSidePanelCount = 11;

// The names the settings store ("Comments" .. "Compare").
std::string_view side_panel_name(SidePanel panel);

// Whether the side panel counts as shown: always in Read mode, else when
// the docking layout shows it ("inspector", `docked`).
bool side_panel_shown(const Workspace& workspace, bool docked);

// Chooses `panel` from the rail or the menu: forgets the panel saved for
// leaving Read mode, clears the closed-by-user flags it concerns and asks
// the docking layout to show the side panel.
void choose_side_panel(Workspace& workspace, SidePanel panel);

// Closes the chosen panel from the rail: sets the closed-by-user flags
// (Comments also its own) and queues nothing.
void close_side_panel(Workspace& workspace);

}  // namespace ts::ui
