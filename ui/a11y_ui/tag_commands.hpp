#pragma once
// The commands that repair a document's tags directly: "Add alternate text…"
// gathers the tagged figures and opens Set Alternate Text; "Tag form fields"
// tags the untagged widgets as one undoable edit and shows the Tags panel.
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

// Replaces the dialog's state with the active document's figures (none when
// the document can't be edited); nothing without an active document.
void add_alternate_text(const Documents& documents, PropertyDialogStates& dialogs,
                        Requests& requests);

void tag_form_fields_command(const EditScope& scope);

}  // namespace ts::ui
