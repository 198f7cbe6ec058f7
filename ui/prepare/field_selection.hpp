#pragma once
// The Prepare Form selection of field widgets: clicks, Ctrl+A, Escape, the
// press that makes a widget primary, deleting the selected fields, and the
// per-frame tidy against the document's field list.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "forms/field_model.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/prepare/widget_index.hpp"

namespace ts::ui {

// A click on a widget, on the page or in the Fields panel; additive with
// Shift or Ctrl held: adds or removes it instead of replacing the selection.
void toggle_field_selection(PrepareState& state, const SelectedWidget& clicked, bool additive);

// A right click: a widget of `also_selected` becomes primary without losing
// the rest (the old primary appended there); a widget not yet selected
// replaces the selection.
void make_primary_widget(PrepareState& state, const SelectedWidget& pressed);

// Ctrl+A: every widget placed on `page`, the first one primary.
void select_all_page_widgets(PrepareState& state, const SharedFields& fields, std::uint64_t page);

// The distinct field names of the selection, the primary's first.
std::vector<std::string> selected_field_names(const PrepareState& state);

// Escape: ends the gesture, waits for the button's release and puts back
// the selection saved when a rubber band started.
void restore_saved_field_selection(PrepareState& state);

// Takes the selection and returns the edit deleting its fields ("Delete
// field" or a batch "Delete {n} fields"); none without a primary.
std::optional<engine::DocumentEdit> delete_selected_fields_command(PrepareState& state);

// Drops entries that no longer name a widget of `fields`, and selects what
// an add-field edit queued last frame created.
void tidy_field_selection(PrepareState& state, std::span<const forms::FormField> fields);

}  // namespace ts::ui
