#pragma once
// What a tab draws again after an edit: the one page a page-bound edit
// touched, the pages showing the form fields an edit changed, or the whole
// tab.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "engine/document_edit.hpp"
#include "forms/field_model.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// Asks for one page again: its image and thumbnail stay shown as stale,
// its tiles, text and failures go, and the text selection on it and the
// find matches are dropped.
void invalidate_page(DocumentTab& tab, std::uint64_t page);

// The page an edit of a comment, of page content or of an added item
// changed; none for every other kind.
std::optional<std::uint64_t> edited_page(const engine::DocumentEdit& edit);

// The kinds whose changes show only on the widgets of form fields.
bool is_field_edit(const engine::DocumentEdit& edit);

// The pages that show a field new, changed or gone between the two lists
// (widget pages before and after), and the names of the new fields and of
// the changed fields whose values changed.
struct FieldChanges {
    std::set<std::uint64_t> pages;
    std::set<std::string> names;
};
FieldChanges changed_fields(std::span<const forms::FormField> before,
                            std::span<const forms::FormField> after);

}  // namespace ts::ui
