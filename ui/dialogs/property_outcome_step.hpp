#pragma once
// The dialogs that change the properties of things in the active document:
// shared field properties, field properties, comment properties, document
// properties and alternate text. Each body records its OK in the property
// dialogs' states; its outcome step makes each confirmation one undo step.
#include <optional>
#include <span>

#include "ui/comments/comment_props_state.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct CommentToolState;

// The records the property dialogs and their outcomes work on.
struct PropertyDialogRecords {
    Dialogs& dialogs;
    CommentToolState& comment_tools;  // where a comment's look made the default goes
};

// OK alone does not close: `frame` closes once the edit has landed.
void apply_shared_field_properties_outcome(PropertyDialogStates& states, const AreaScope& scope,
                                           DialogFrame& frame);
void apply_field_properties_outcome(PropertyDialogStates& states, const AreaScope& scope);
void apply_comment_properties_outcome(std::optional<CommentPropsState>& comment,
                                      CommentToolState& comment_tools, const AreaScope& scope);
void apply_document_properties_outcome(PropertyDialogStates& states, const AreaScope& scope);
void apply_alt_text_outcome(PropertyDialogStates& states, const AreaScope& scope);

std::span<const DialogEntry<PropertyDialogRecords>> property_dialogs();

}  // namespace ts::ui
