#pragma once
// The outcome step: right after the dialog window, the frame's record is
// acted on in a fixed order (edits, jobs, saves, file choices, notices),
// then the dialog closes or takes the kind it asked for, and what must run
// after it closed (a command, a revision, later jobs) runs.
#include "ui/dialogs/dialog_outcome.hpp"

namespace ts::ui {

struct App;

// Only while a dialog is open; `close_test` is the modal window's own close
// request (Escape, a click beside it).
void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test);

}  // namespace ts::ui
