#pragma once
// The Edit menu's commands: Undo and Redo, Find, Copy, the selection and
// snapshot tools, Clear form and Preferences.
#include <span>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct CombineState;
struct Snapshots;

// What the commands work on besides the scope: the Combine view's list,
// whose history Undo and Redo step while it is shown, and the snapshots a
// Copy of the selected image draws from.
struct EditCommandRecords {
    CombineState& combine;
    const Snapshots& snapshots;
};

std::span<const AreaCommand<EditCommandRecords>> editing_commands();

}  // namespace ts::ui
