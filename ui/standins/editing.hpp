#pragma once
// Stand-in for the editing commands until they land.
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

struct App;

// Applies an edit to the active document as one undoable step.
bool apply_edit(App& app, const DocumentEdit& edit);
// Carries out the action queued on the active tab; true lets the commands
// queued in the previous frame run.
bool run_pending_tab_action(App& app);

}  // namespace ts::ui
