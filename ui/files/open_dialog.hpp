#pragma once
// The Open dialog and the continuation that opens a picked file before a
// command that needs a document runs.
#include <string>

#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

struct AreaScope;

// The Open dialog: every chosen file is opened.
void show_open_dialog(const AreaScope& scope);

// The Open dialog's continuation for a command that needs a document: opens
// the first chosen file, then runs the command.
PickContinuation open_picked_file_then_run(std::string command_id);

}  // namespace ts::ui
