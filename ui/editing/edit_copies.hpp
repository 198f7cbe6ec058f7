#pragma once
// Copies of the values the edit applier hands around. A copy is independent
// of the original, except that the byte payloads an edit carries whole
// (pictures, other documents, fonts, imported data, stream data) are shared
// by reference count, never duplicated.
#include "engine/document_edit.hpp"
#include "ui/canvas/field_draft.hpp"

namespace ts::ui {

engine::DocumentEdit clone_document_edit(const engine::DocumentEdit& edit);
FieldDraft clone_text_edit_draft(const FieldDraft& draft);

}  // namespace ts::ui
