#pragma once
// The outcome steps that change the properties of things in the active
// document: shared field properties, field properties, comment properties,
// document properties and alternate text. Each confirmation is one undo
// step.
#include "ui/dialogs/dialog_outcome.hpp"

namespace ts::ui {

struct App;

void apply_shared_field_properties_outcome(App& app, DialogOutcome& outcome);
void apply_field_properties_outcome(App& app);
void apply_comment_properties_outcome(App& app);
void apply_document_properties_outcome(App& app);
void apply_alt_text_outcome(App& app);

}  // namespace ts::ui
