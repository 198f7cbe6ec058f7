#pragma once
// The once-per-frame driver of the main window's docked panels: takes the
// program's docking state out, checks it against the panel flags, draws a
// display copy through the dock area, with every panel's body, puts the
// state back and then applies each operation the user made as a docking
// request.
#include <functional>
#include <vector>

#include "dock/operation.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct AreaScope;

// Draws a panel's body on the given canvas colour.
using PanelBodyDrawer = std::function<void(PanelId panel, Color32 canvas)>;

void show_dock_layout(DockState& docking, const AreaScope& scope,
                      const PanelBodyDrawer& panel_body);

// Applies the frame's operations one at a time as docking requests; a
// refusal becomes the notice "Panel move was not applied: {error}" and the
// next one is still applied. Without a document tab a split resize is
// moved from the display copy's path to the stored tree's, or dropped.
void apply_frame_operations(DockState& docking, const AreaScope& scope, const dock::Layout& display,
                            std::vector<dock::DockOperation> operations);

}  // namespace ts::ui
