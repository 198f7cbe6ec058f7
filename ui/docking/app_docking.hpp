#pragma once
// Keeping the App's docking state and its panel flags in line: the flags
// (tools pane shown, side panel chosen) say what the user asked for, the
// state says where the panels are.
#include <string>

#include "ui/canvas/workspace.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Brings forward each queued panel that the layout shows, emptying the
// queue; failures and panels not shown are dropped.
void activate_requested_panels(Workspace& workspace, DockState& state);

// The tools flag follows the layout; a side panel is chosen or cleared as
// the inspector is shown or not.
void sync_panel_flags(Workspace& workspace, const DockState& state);

// Shows or hides the tools pane and the inspector as the flags say.
DockOutcome apply_panel_flags(const Workspace& workspace, DockState& state);

// Takes the docking state out for a frame (`docking` holds the default
// meanwhile), checked and following the flags; a state that fails is
// replaced by the default with the notice "Panel layout could not be
// restored: {error}".
DockState take_dock_state(DockState& docking, const Workspace& workspace, NoticeState& notice);
// Follows the flags again (panel bodies may have changed them), brings the
// queued panels forward, sets the flags from the result and puts it back
// into `docking`.
void return_dock_state(Workspace& workspace, DockState& docking, DockState state);

}  // namespace ts::ui
