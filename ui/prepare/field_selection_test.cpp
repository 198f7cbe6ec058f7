// The Prepare Form selection: the click rule, Ctrl+A over the page index,
// Escape, deleting, the right click that makes a widget primary, and the tidy
// after the field list changed.
#include "ui/prepare/field_selection.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace ts::ui {
namespace {

// A whole selection, used both as a starting point and as the expected result; a default one has
// nothing selected.
struct SelectionCase {
    std::optional<SelectedWidget> primary;
    std::vector<SelectedWidget> others;
};

// Fills only the two selection members, so gesture, saved selection and pending count keep their
// defaults.
PrepareState prepare_state_of(const SelectionCase& s) {
    PrepareState state;
    state.selected = s.primary;
    state.also_selected = s.others;
    return state;
}

// The others are compared as a list, so their order is checked as well as their content.
void expect_prepare_selection(const PrepareState& state, const SelectionCase& want) {
    EXPECT_EQ(state.selected, want.primary);
    EXPECT_EQ(state.also_selected, want.others);
}

// Two of these belong to field "a", which lets the tests tell apart rules that work by widget from
// rules that work by field.
const SelectedWidget kWa{"a", 0}, kWa1{"a", 1}, kWb{"b", 0}, kWc{"c", 0};

// Each row gives the selection before, the click and the selection after, and starts from a fresh
// state, so rows do not depend on each other.
TEST(FieldSelection, TheClickRule) {
    struct Case {
        const char* what;
        SelectionCase before;
        SelectedWidget clicked;
        bool additive;
        SelectionCase after;
    };
    const Case cases[] = {
        {"plain click replaces", {kWa, {kWb, kWc}}, kWc, false, {kWc, {}}},
        {"additive without primary", {std::nullopt, {kWb}}, kWa, true, {kWa, {}}},
        {"additive adds", {kWa, {kWb}}, kWc, true, {kWa, {kWb, kWc}}},
        {"additive removes only that entry", {kWa, {kWb, kWc}}, kWb, true, {kWa, {kWc}}},
        {"another widget of the field is separate", {kWa, {}}, kWa1, true, {kWa, {kWa1}}},
        {"additive on the only widget empties", {kWa, {}}, kWa, true, {std::nullopt, {}}},
        {"additive on the primary promotes the first other",
         {kWa, {kWb, kWc}},
         kWa,
         true,
         {kWb, {kWc}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PrepareState state = prepare_state_of(k.before);
        toggle_field_selection(state, k.clicked, k.additive);
        expect_prepare_selection(state, k.after);
    }
}

// In the first row the old primary a goes to the end of the list, not to the place c left, hence
// {b, a}. Only a press on an unselected widget drops the others.
TEST(FieldSelection, ARightClickMakesThePrimaryWithoutLosingTheOthers) {
    struct Case {
        const char* what;
        SelectionCase before;
        SelectedWidget pressed;
        SelectionCase after;
    };
    const Case cases[] = {
        {"on another selected widget", {kWa, {kWb, kWc}}, kWc, {kWc, {kWb, kWa}}},
        {"on the primary nothing changes", {kWa, {kWb}}, kWa, {kWa, {kWb}}},
        {"on an unselected widget", {kWa, {kWb}}, kWc, {kWc, {}}},
        {"nothing selected", {}, kWc, {kWc, {}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PrepareState state = prepare_state_of(k.before);
        make_primary_widget(state, k.pressed);
        expect_prepare_selection(state, k.after);
    }
}

// Builds a field list from names and, for each widget of a field, its page or nullopt for a widget
// on no page. The rectangles are all the same, since only being on the page matters here.
std::shared_ptr<const std::vector<forms::FormField>> selection_fields_of(
    std::vector<std::pair<std::string, std::vector<std::optional<std::size_t>>>> spec) {
    auto fields = std::make_shared<std::vector<forms::FormField>>();
    for (auto& [name, pages] : spec) {
        forms::FormField field;
        field.name = name;
        for (const auto page : pages) {
            forms::FieldWidget w;
            w.page = page;
            w.rect = {10, 10, 50, 30};
            field.widgets.push_back(w);
        }
        fields->push_back(std::move(field));
    }
    return fields;
}

// Field "a" has widgets on pages 1, 0, 1 and 1, so page 1 gives its widgets 0, 2 and 3, and page 0
// gives its widget 1 followed by b. The widget of c has no page and never turns up.
TEST(FieldSelection, SelectAllTakesThePagesWidgetsInFieldAndWidgetOrder) {
    const auto fields =
        selection_fields_of({{"a", {1, 0, 1, 1}}, {"b", {0}}, {"c", {std::nullopt}}});
    // Starts with c and b selected to show that nothing of the old selection is kept.
    PrepareState state = prepare_state_of({kWc, {kWb}});
    select_all_page_widgets(state, fields, 1);
    expect_prepare_selection(state, {kWa, {{"a", 2}, {"a", 3}}});
    select_all_page_widgets(state, fields, 0);
    expect_prepare_selection(state, {kWa1, {kWb}});
    // No widget lies on page 5, and the selection is emptied rather than left alone.
    select_all_page_widgets(state, fields, 5);
    expect_prepare_selection(state, {std::nullopt, {}});

    // A widget whose rectangle is not a number is not on the page.
    auto broken = std::make_shared<std::vector<forms::FormField>>(*fields);
    (*broken)[1].widgets[0].rect[2] = NAN;
    // The same state has already answered for page 0 with the first list, so this also shows that
    // the answer follows the list passed in.
    select_all_page_widgets(state, broken, 0);
    expect_prepare_selection(state, {kWa1, {}});
}

// Both a and b occur twice among five widgets, and each name is kept where it first appears.
// Without a primary the names come from the others alone.
TEST(FieldSelection, NamesAreDistinctPrimaryFirst) {
    EXPECT_EQ(selected_field_names(prepare_state_of({kWb, {kWa, kWc, kWa1, kWb}})),
              (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(selected_field_names(prepare_state_of({std::nullopt, {kWc, kWc}})),
              (std::vector<std::string>{"c"}));
}

// One state runs through the three situations in turn: a saved selection, none saved, and a saved
// empty one.
TEST(FieldSelection, EscapeRestoresWhatWasSavedElseKeepsTheSelection) {
    PrepareState state = prepare_state_of({kWc, {}});
    state.gesture = {PrepareGesture::Kind::Marquee};
    state.saved_selection = std::vector<SelectedWidget>{kWa, kWb};
    restore_saved_field_selection(state);
    expect_prepare_selection(state, {kWa, {kWb}});
    EXPECT_EQ(state.gesture.kind, PrepareGesture::Kind::Idle);
    EXPECT_TRUE(state.wait_for_release);
    EXPECT_FALSE(state.saved_selection);

    // Reset by hand so that the next call has to set it again.
    state.wait_for_release = false;
    state.gesture = {PrepareGesture::Kind::Move};
    // The first call used up the saved selection, so this one ends the move but leaves a and b
    // selected.
    restore_saved_field_selection(state);
    expect_prepare_selection(state, {kWa, {kWb}});
    EXPECT_EQ(state.gesture.kind, PrepareGesture::Kind::Idle);
    EXPECT_TRUE(state.wait_for_release);

    // An empty list is still a saved selection, so here the widgets are deselected.
    state.saved_selection = std::vector<SelectedWidget>{};
    restore_saved_field_selection(state);
    expect_prepare_selection(state, {std::nullopt, {}});
}

TEST(FieldSelection, DeletingNamesEachFieldOnce) {
    // With no primary there is no edit, and the leftover other must still be there afterwards.
    PrepareState none = prepare_state_of({std::nullopt, {kWa}});
    EXPECT_FALSE(delete_selected_fields_command(none));
    expect_prepare_selection(none, {std::nullopt, {kWa}});

    // Three widgets of the one field "a" must give a single DeleteField.
    PrepareState one_field = prepare_state_of({kWa, {kWa1, {"a", 2}}});
    const auto single = delete_selected_fields_command(one_field);
    ASSERT_TRUE(single);
    ASSERT_TRUE(single->as<engine::edits::DeleteField>()) << "one field: no batch";
    EXPECT_EQ(single->as<engine::edits::DeleteField>()->name, "a");
    expect_prepare_selection(one_field, {std::nullopt, {}});

    // Three widgets of two fields give two edits, with the primary's field first.
    PrepareState three_widgets = prepare_state_of({kWb, {kWa, kWa1}});
    const auto two = delete_selected_fields_command(three_widgets);
    ASSERT_TRUE(two);
    const auto* batch = two->as<engine::edits::Batch>();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->label, "Delete 2 fields");
    ASSERT_EQ(batch->edits.size(), 2u);
    EXPECT_EQ(batch->edits[0].as<engine::edits::DeleteField>()->name, "b");
    EXPECT_EQ(batch->edits[1].as<engine::edits::DeleteField>()->name, "a");
}

// "gone" and "x" name no field, and {"a", 2} is one past the two widgets of a, so all three go. No
// other widget is promoted when the primary is dropped.
TEST(FieldSelection, TheTidyDropsGoneWidgetsAndSelectsWhatWasCreated) {
    const auto fields = selection_fields_of({{"a", {0, 0}}, {"b", {0}}});
    PrepareState state =
        prepare_state_of({SelectedWidget{"gone", 0}, {kWb, {"a", 2}, kWa1, {"x", 0}}});
    tidy_field_selection(state, *fields);
    expect_prepare_selection(state, {std::nullopt, {kWb, kWa1}});

    // A field was added: the last one becomes primary.
    state.pending_field_count = 1;
    tidy_field_selection(state, *fields);
    expect_prepare_selection(state, {kWb, {kWb, kWa1}});
    EXPECT_FALSE(state.pending_field_count);

    // No new field (a radio joined the primary's group): its last widget.
    state = prepare_state_of({kWa, {}});
    // The count equals the two fields present, so no field was added and the primary moves to
    // index 1, the last widget of a.
    state.pending_field_count = 2;
    tidy_field_selection(state, *fields);
    expect_prepare_selection(state, {kWa1, {}});
}

}  // namespace
}  // namespace ts::ui
