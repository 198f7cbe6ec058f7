/*
 * Keeps the selection as one primary widget plus an ordered list of others, both held in the
 * PrepareState passed in. Clicks, select-all and Escape rewrite that pair, while deleting empties
 * it and hands the caller an edit to apply. Entries name a widget by field name and index, so they
 * outlive a replaced field list but can go stale. The tidy therefore has to run against the
 * current list to drop those that no longer match.
 */
#include "ui/prepare/field_selection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace ts::ui {

namespace {

// The result points into `fields`, or is null when no field has that name; with duplicates the
// first one wins.
const forms::FormField* selection_field_named(std::span<const forms::FormField> fields,
                                              std::string_view name) {
    const auto found = std::ranges::find(fields, name, &forms::FormField::name);
    return found == fields.end() ? nullptr : &*found;
}

bool selection_names_widget(std::span<const forms::FormField> fields, const SelectedWidget& w) {
    const forms::FormField* field = selection_field_named(fields, w.field);
    return field && w.widget < field->widgets.size();
}

void add_unique_field_name(std::vector<std::string>& names, const std::string& name) {
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
}

}  // namespace

void toggle_field_selection(PrepareState& state, const SelectedWidget& clicked, bool additive) {
    // Without a primary even an additive click starts afresh, so leftover others are dropped: none
    // plus {b}, clicked on a, gives a alone.
    if (!additive || !state.selected) {
        state.selected = clicked;
        state.also_selected.clear();
        return;
    }
    if (clicked != *state.selected) {
        const auto found = std::ranges::find(state.also_selected, clicked);
        if (found != state.also_selected.end()) {
            state.also_selected.erase(found);
        } else {
            state.also_selected.push_back(clicked);
        }
        return;
    }
    // From here on the click was additive and on the primary itself, which leaves the selection.
    if (state.also_selected.empty()) {
        state.selected.reset();
        return;
    }
    // The first of the others moves up, so a primary remains while anything is selected: a with
    // {b, c} becomes b with {c}.
    state.selected = state.also_selected.front();
    state.also_selected.erase(state.also_selected.begin());
}

void make_primary_widget(PrepareState& state, const SelectedWidget& pressed) {
    // An empty `selected` never equals a widget, so this returns only for a press on the present
    // primary.
    if (state.selected == pressed) return;
    const auto found = std::ranges::find(state.also_selected, pressed);
    if (found == state.also_selected.end()) {
        state.selected = pressed;
        state.also_selected.clear();
        return;
    }
    // Erased before the append, because push_back may reallocate and invalidate `found`. Pressing
    // c in a with {b, c} gives c with {b, a}.
    state.also_selected.erase(found);
    if (state.selected) state.also_selected.push_back(*state.selected);
    state.selected = pressed;
}

void select_all_page_widgets(PrepareState& state, const SharedFields& fields, std::uint64_t page) {
    // Cleared before the loop, so a page without widgets leaves nothing selected.
    state.selected.reset();
    state.also_selected.clear();
    for (const PageWidgetEntry& placed : widgets_on_page(state.widgets, fields, page)) {
        SelectedWidget widget{(*fields)[placed.field].name, placed.widget};
        if (!state.selected) {
            state.selected = std::move(widget);
        } else {
            state.also_selected.push_back(std::move(widget));
        }
    }
}

std::vector<std::string> selected_field_names(const PrepareState& state) {
    std::vector<std::string> names;
    if (state.selected) names.push_back(state.selected->field);
    for (const SelectedWidget& other : state.also_selected)
        add_unique_field_name(names, other.field);
    return names;
}

void restore_saved_field_selection(PrepareState& state) {
    state.gesture = {};
    state.wait_for_release = true;
    // Taking the saved selection out means that a second Escape cannot put it back again. The
    // gesture has ended by now even when nothing was saved.
    std::optional<std::vector<SelectedWidget>> saved = std::exchange(state.saved_selection, {});
    if (!saved) return;
    state.selected.reset();
    state.also_selected.clear();
    // A saved empty list differs from no saved list: it means nothing was selected, so the
    // selection stays cleared.
    if (saved->empty()) return;
    // The saved list holds the primary first and the others after it in order.
    state.selected = std::move(saved->front());
    state.also_selected.assign(std::make_move_iterator(saved->begin() + 1),
                               std::make_move_iterator(saved->end()));
}

std::optional<engine::DocumentEdit> delete_selected_fields_command(PrepareState& state) {
    std::optional<SelectedWidget> primary = std::exchange(state.selected, std::nullopt);
    // Without a primary the others are left as they were.
    if (!primary) return std::nullopt;
    const std::vector<SelectedWidget> others = std::exchange(state.also_selected, {});
    std::vector<std::string> names{primary->field};
    for (const SelectedWidget& other : others) add_unique_field_name(names, other.field);
    // Counted by field, not by widget: three selected widgets of one field still give a plain
    // DeleteField.
    if (names.size() == 1) return engine::DocumentEdit{engine::edits::DeleteField{names.front()}};
    engine::edits::Batch batch{fmt::format("Delete {} fields", names.size()), {}};
    for (std::string& name : names) batch.edits.emplace_back(engine::edits::DeleteField{name});
    return engine::DocumentEdit{std::move(batch)};
}

void tidy_field_selection(PrepareState& state, std::span<const forms::FormField> fields) {
    std::erase_if(state.also_selected,
                  [&](const SelectedWidget& w) { return !selection_names_widget(fields, w); });
    // The count is consumed here, so the selection jumps to the new field once and not in every
    // later frame. With a count of 1 and two fields now, the last field is taken as the new one.
    if (const auto count = std::exchange(state.pending_field_count, std::nullopt)) {
        if (fields.size() > *count) {
            state.selected = SelectedWidget{fields.back().name, 0};
        } else if (state.selected) {
            // A radio button joins the primary's group as its last widget.
            const forms::FormField* field = selection_field_named(fields, state.selected->field);
            if (field && !field->widgets.empty())
                state.selected->widget = static_cast<std::uint32_t>(field->widgets.size() - 1);
        }
    }
    // Checked last, so that a primary chosen just above is verified too, for instance a new field
    // that has no widgets.
    if (state.selected && !selection_names_widget(fields, *state.selected)) state.selected.reset();
}

}  // namespace ts::ui
