#pragma once
// The outcome steps that change the properties of things in the active
// document: shared field properties, field properties, comment properties,
// document properties and alternate text. Each confirmation is one undo
// step.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/property_states.hpp"

namespace ts::ui {

struct App;

// The notice when the document a dialog read from changed before its OK.
inline constexpr std::string_view kDialogDocumentChanged =
    "The document changed while the dialog was open, so nothing was changed.";

// Opens the Field Properties dialog on the widget (its number among the
// field's widgets) of the field named in full.
void open_field_properties(App& app, std::string_view field, std::uint32_t widget);

void apply_shared_field_properties_outcome(App& app, DialogOutcome& outcome);
void apply_field_properties_outcome(App& app);
void apply_comment_properties_outcome(App& app);
void apply_document_properties_outcome(App& app);
void apply_alt_text_outcome(App& app);

// The comment edits in their order: unlock, appearance, fill, font size,
// author/subject/icon, lock.
std::vector<engine::DocumentEdit> comment_property_edits(const CommentPropsState& state);
// The alternate-text and decorative edits of the figures, in order.
std::vector<engine::DocumentEdit> alt_text_edits(const AltTextState& state);
// "a.b.c" with the partial name " d " becomes "a.b.d".
std::string renamed_field(std::string_view old_full_name, std::string_view new_partial_name);

}  // namespace ts::ui
