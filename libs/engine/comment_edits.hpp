#pragma once
// The comment edits the executor runs through the annotation library: each
// with its fresh identifier, and the library's error kept as it is.
#include <expected>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/edit_random.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

annot::EditContext annot_context(InstanceId id);
std::unexpected<EngineError> annotation_error(const annot::AnnotError& error);

std::expected<void, EngineError> add_comment(cos::Document& document, const edits::AddComment& edit,
                                             EditContext& context);
std::expected<void, EngineError> delete_comment(cos::Document& document,
                                                const edits::DeleteComment& edit);
std::expected<void, EngineError> set_locked(cos::Document& document, const edits::SetLocked& edit);
std::expected<void, EngineError> reply(cos::Document& document, const edits::Reply& edit,
                                       EditContext& context);
std::expected<void, EngineError> set_status(cos::Document& document, const edits::SetStatus& edit,
                                            EditContext& context);
std::expected<void, EngineError> move_comment(cos::Document& document,
                                              const edits::MoveComment& edit, EditContext& context);
std::expected<void, EngineError> resize_comment(cos::Document& document,
                                                const edits::ResizeComment& edit,
                                                EditContext& context);
std::expected<void, EngineError> edit_text(cos::Document& document, const edits::EditComment& edit,
                                           EditContext& context);
std::expected<void, EngineError> set_checkmark(cos::Document& document,
                                               const edits::SetCheckmark& edit,
                                               EditContext& context);
std::expected<void, EngineError> set_properties(cos::Document& document,
                                                const edits::SetCommentProperties& edit,
                                                EditContext& context);
std::expected<void, EngineError> set_fill(cos::Document& document, const edits::SetFillColour& edit,
                                          EditContext& context);
std::expected<void, EngineError> set_font_size(cos::Document& document,
                                               const edits::SetFontSize& edit,
                                               EditContext& context);
std::expected<void, EngineError> set_note_properties(cos::Document& document,
                                                     const edits::SetNoteProperties& edit,
                                                     EditContext& context);
// The picture becomes an XObject first; a stamp given as a point gets the
// picture's natural size (the longer side at most 200) around it, and the
// stamp turns with its page.
std::expected<void, EngineError> add_stamp(cos::Document& document, const edits::AddStamp& edit,
                                           EditContext& context);
std::expected<void, EngineError> replace_text(cos::Document& document,
                                              const edits::ReplaceText& edit, EditContext& context);
// The eraser's width is kept in the edit; half of it is the radius.
std::expected<void, EngineError> erase(cos::Document& document, const edits::Erase& edit,
                                       EditContext& context);

}  // namespace ts::engine
