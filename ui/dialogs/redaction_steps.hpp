#pragma once
// The redaction dialogs' steps: marking a page range, starting and
// finishing Find text and redact's run, and closing the properties.
#include "ui/redact_ui/redact_area.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Mark Page Range's OK: one mark over the media box of each chosen page, one
// undo step.
void mark_pages_dialog_ui(RedactArea& area, const AreaScope& scope);

// Find text and redact's confirm. "Find" starts the run over the active
// document on a worker (waited for in headless runs); nothing to look for
// shows "No matches." at once. "Mark" (the dialog's mark_requested) makes
// the chosen matches of the list one "Mark for redaction" step and shows
// their count.
void redaction_search_dialog_ui(RedactArea& area, const AreaScope& scope);

// Once a frame: a finished run's matches are listed in the dialog, each
// chosen, to be checked before any is marked.
void finish_redaction_search(RedactArea& area, const AreaScope& scope);

// The properties dialog closed by a button: OK keeps the changes (and saves
// them as the defaults when ticked), Cancel restores what was there on
// opening.
void close_redaction_properties(RedactArea& area, bool confirmed);

}  // namespace ts::ui
