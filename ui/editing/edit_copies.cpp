#include "ui/editing/edit_copies.hpp"

namespace ts::ui {

// The records hold their payload bytes as shared, immutable buffers, so the
// member-wise copy already is the copy wanted.
engine::DocumentEdit clone_document_edit(const engine::DocumentEdit& edit) { return edit; }

FieldDraft clone_text_edit_draft(const FieldDraft& draft) { return draft; }

}  // namespace ts::ui
