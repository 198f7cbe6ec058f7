#pragma once
// The application's docking state: the layout of its three panels and the
// places the closed ones return to, with the application's own rules on top
// of the layout model (the document view is always docked alone, never
// floats, collapses or closes; at most three panels are remembered hidden).
// Every function answers success or an English text and changes the state
// only on success.
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "dock/location.hpp"
#include "dock/operation.hpp"

namespace ts::ui {

using dock::PanelId;

inline constexpr std::size_t kMaxHiddenPanels = 3;

struct DockState {
    dock::Layout layout;
    // Closed panels with their return places, oldest first.
    std::vector<std::pair<PanelId, dock::Location>> hidden;
    bool operator==(const DockState&) const = default;
};

using DockOutcome = std::expected<void, std::string>;

// Tools 272 points wide on the left, the inspector 330 on the right and the
// document view between them; nothing floating or hidden.
DockState default_dock_layout();

DockOutcome validate_dock_layout(const DockState& state);
DockOutcome run_dock_operation(DockState& state, const dock::DockOperation& operation);
// Shows a panel at its remembered place (else beside the document view) or
// hides it, remembering its place.
DockOutcome set_panel_open(DockState& state, PanelId panel, bool open);
bool panel_shown(const DockState& state, PanelId panel);

// Whether the tools pane is (or returns) on the right of the window.
bool tools_panel_side(const DockState& state);
// Moves the tools pane to the chosen side; while it is hidden its return
// place changes instead.
DockOutcome set_tools_panel_side(DockState& state, bool right);

}  // namespace ts::ui
