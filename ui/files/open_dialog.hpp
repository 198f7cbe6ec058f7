#pragma once
// The Open dialog and the continuation that opens a picked file before a
// command that needs a document runs.
#include <string>
#include <string_view>

#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

struct AreaScope;

// The Open dialog: every chosen file is opened.
void show_open_dialog(const AreaScope& scope);

// The Open dialog's continuation for a command that needs a document: opens
// the first chosen file, then runs the command.
PickContinuation open_picked_file_then_run(std::string command_id);

// The Open dialog for a command that needs a document while none is open,
// titled with the command's label (in the interface language, without its
// trailing ellipsis): the first chosen file opens, then the command runs.
void ask_for_file_then_run(const AreaScope& scope, std::string_view command_id,
                           std::string_view english_label);

}  // namespace ts::ui
