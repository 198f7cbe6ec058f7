#pragma once
// The redaction dialogs' steps over the App: marking a page range, starting
// and finishing Find text and redact's run, and closing the properties.
#include "ui/app/app.hpp"

namespace ts::ui {

// Mark Page Range's OK: one mark over the media box of each chosen page, one
// undo step.
void mark_pages_dialog_ui(App& app);

// Find text and redact's "Mark all": starts the run over the active
// document on a worker (waited for in headless runs); nothing to look for
// shows "No matches." at once.
void redaction_search_dialog_ui(App& app);

// Once a frame: a finished run becomes one "Mark for redaction" step and
// its count shows in the dialog.
void finish_redaction_search(App& app);

// The properties dialog closed by a button: OK keeps the changes (and saves
// them as the defaults when ticked), Cancel restores what was there on
// opening.
void close_redaction_properties(App& app, bool confirmed);

}  // namespace ts::ui
