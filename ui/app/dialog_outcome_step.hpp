#pragma once
// The outcome step: right after the dialog window, the shown dialog's
// entry acts on its answer (edits, jobs, saves, file choices, notices),
// then the dialog closes or takes the kind it asked for, then the command
// the frame named runs and the entry's step after the close (a revision,
// later jobs).
#include "ui/dialogs/dialog_outcome.hpp"

namespace ts::ui {

struct App;

// Only while a dialog is open; `close_test` is the modal window's own close
// request (Escape, a click beside it).
void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test);

}  // namespace ts::ui
