/*
 * Carries a form field's text from the moment its editor opens to the edit that stores it.
 * new_field_draft copies the field's first value, and commit_field_draft takes the draft out of
 * the tab and leaves an edit in pending_edit if field_fill_edit finds a real change.
 */
#include "ui/canvas/field_draft.hpp"

#include <algorithm>
#include <utility>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

FieldDraft new_field_draft(const forms::FormField& field, std::uint64_t page) {
    FieldDraft draft;
    draft.field_name = field.name;
    if (!field.value.empty()) draft.text = field.value.front();
    draft.values_at_open = field.value;
    draft.page = page;
    return draft;
}

std::optional<engine::DocumentEdit> field_fill_edit(const FieldDraft& draft,
                                                    std::span<const forms::FormField> fields) {
    const auto field = std::ranges::find(fields, draft.field_name, &forms::FormField::name);
    if (field == fields.end() || (field->flags & forms::kFlagReadOnly) != 0) return std::nullopt;
    // A field without values compares as empty text, so opening it and typing nothing yields no
    // edit.
    const std::string current = field->value.empty() ? std::string() : field->value.front();
    if (draft.text == current) return std::nullopt;
    return engine::edits::FillField{field->name,
                                    forms::FieldValue{forms::FieldValue::Text{draft.text}}};
}

void commit_field_draft(DocumentTab& tab, std::span<const forms::FormField> fields) {
    // The tab loses its draft here, before any check, so a missing, read-only or unchanged field
    // still ends the editing.
    std::optional<FieldDraft> draft = std::exchange(tab.field_draft, std::nullopt);
    if (!draft) return;
    auto edit = field_fill_edit(*draft, fields);
    if (!edit) return;
    tab.pending_edit = std::move(*edit);
    tab.last_committed_draft = std::move(draft);
}

}  // namespace ts::ui
