#pragma once
// What the dialogs that change properties ask of the active document: the
// comment and alternate-text edits from their states, the renamed field,
// and the opener of Field Properties.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// The notice when the document a dialog read from changed before its OK.
inline constexpr std::string_view kDialogDocumentChanged =
    "The document changed while the dialog was open, so nothing was changed.";

// Opens the Field Properties dialog of the active document on the widget
// (its number among the field's widgets) of the field named in full;
// nothing opens when the document has no such field. When several fields
// are selected and this is one of them, Shared Field Properties opens for
// them instead, or a notice says why it can't.
void open_field_properties(const Documents& documents, Dialogs& dialogs, Requests& requests,
                           NoticeState& notice, std::string_view field, std::uint32_t widget);

// The comment edits in their order: unlock, appearance, fill, font size,
// author/subject/icon, lock.
std::vector<engine::DocumentEdit> comment_property_edits(const CommentPropsState& state);
// The alternate-text and decorative edits of the figures, in order.
std::vector<engine::DocumentEdit> alt_text_edits(const AltTextState& state);
// "a.b.c" with the partial name " d " becomes "a.b.d".
std::string renamed_field(std::string_view old_full_name, std::string_view new_partial_name);

}  // namespace ts::ui
