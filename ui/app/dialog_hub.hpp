#pragma once
// The dialog hub: the one open dialog drawn in the modal window "dialog"
// at its kind's fixed width, its body reporting into the frame's outcome
// record, and the decision after the window whether it closes.
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/requests/dialog_kind.hpp"

namespace ts::ui {

struct App;
class ShellContext;

// The content width in points (520 unless the kind has its own).
float dialog_width(Dialog kind);

// Draws the open dialog's body into the current window.
void show_modal_dialog(App& app, DialogOutcome& outcome, ShellContext& context);

// The window's content closure: the palette's widget style around the body,
// then the window's outer rectangle stored under "card" in the toolkit's
// per-frame memory.
void dialog_content_style(App& app, DialogOutcome& outcome, ShellContext& context);

// The step of the prompt pass: the state tidying that must not outlive a
// dialog, then the window and the close decision.
void show_dialog_window(App& app, ShellContext& context, bool top_most);

}  // namespace ts::ui
