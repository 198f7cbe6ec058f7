// The Prepare Form selection: the click rule, Ctrl+A over the page index,
// Escape, deleting, the press that makes a widget primary, and the tidy
// after the field list changed.
#include "ui/prepare/field_selection.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace ts::ui {
namespace {

struct Selection {
    std::optional<SelectedWidget> primary;
    std::vector<SelectedWidget> others;
};

PrepareState state_of(const Selection& s) {
    PrepareState state;
    state.selected = s.primary;
    state.also_selected = s.others;
    return state;
}

void expect_selection(const PrepareState& state, const Selection& want) {
    EXPECT_EQ(state.selected, want.primary);
    EXPECT_EQ(state.also_selected, want.others);
}

const SelectedWidget a{"a", 0}, a1{"a", 1}, b{"b", 0}, c{"c", 0};

TEST(FieldSelection, TheClickRule) {
    struct Case {
        const char* what;
        Selection before;
        SelectedWidget clicked;
        bool additive;
        Selection after;
    };
    const Case cases[] = {
        {"plain click replaces", {a, {b, c}}, c, false, {c, {}}},
        {"additive without primary", {std::nullopt, {b}}, a, true, {a, {}}},
        {"additive adds", {a, {b}}, c, true, {a, {b, c}}},
        {"additive removes only that entry", {a, {b, c}}, b, true, {a, {c}}},
        {"another widget of the field is separate", {a, {}}, a1, true, {a, {a1}}},
        {"additive on the only widget empties", {a, {}}, a, true, {std::nullopt, {}}},
        {"additive on the primary promotes the first other", {a, {b, c}}, a, true, {b, {c}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PrepareState state = state_of(k.before);
        toggle_field_selection(state, k.clicked, k.additive);
        expect_selection(state, k.after);
    }
}

TEST(FieldSelection, APressMakesThePrimaryWithoutLosingTheOthers) {
    struct Case {
        const char* what;
        Selection before;
        SelectedWidget pressed;
        bool keep_others;
        Selection after;
    };
    const Case cases[] = {
        // A drag started on a widget of `others`: both stay, the primary once.
        {"drag on another selected widget", {a, {b}}, b, true, {b, {a}}},
        {"right click on another selected widget", {a, {b, c}}, c, false, {c, {b, a}}},
        {"on the primary nothing changes", {a, {b}}, a, false, {a, {b}}},
        {"right click on an unselected widget", {a, {b}}, c, false, {c, {}}},
        {"drag on an unselected widget keeps the rest", {a, {b}}, c, true, {c, {b, a}}},
        {"nothing selected", {}, c, true, {c, {}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PrepareState state = state_of(k.before);
        make_primary_widget(state, k.pressed, k.keep_others);
        expect_selection(state, k.after);
    }
}

std::shared_ptr<const std::vector<forms::FormField>> fields_of(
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

TEST(FieldSelection, SelectAllTakesThePagesWidgetsInFieldAndWidgetOrder) {
    const auto fields = fields_of({{"a", {1, 0, 1, 1}}, {"b", {0}}, {"c", {std::nullopt}}});
    PrepareState state = state_of({c, {b}});
    select_all_page_widgets(state, fields, 1);
    expect_selection(state, {a, {{"a", 2}, {"a", 3}}});
    select_all_page_widgets(state, fields, 0);
    expect_selection(state, {a1, {b}});
    select_all_page_widgets(state, fields, 5);
    expect_selection(state, {std::nullopt, {}});

    // A widget whose rectangle is not a number is not on the page.
    auto broken = std::make_shared<std::vector<forms::FormField>>(*fields);
    (*broken)[1].widgets[0].rect[2] = NAN;
    select_all_page_widgets(state, broken, 0);
    expect_selection(state, {a1, {}});
}

TEST(FieldSelection, NamesAreDistinctPrimaryFirst) {
    EXPECT_EQ(selected_field_names(state_of({b, {a, c, a1, b}})),
              (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(selected_field_names(state_of({std::nullopt, {c, c}})),
              (std::vector<std::string>{"c"}));
}

TEST(FieldSelection, EscapeRestoresWhatWasSavedElseKeepsTheSelection) {
    PrepareState state = state_of({c, {}});
    state.gesture = {PrepareGesture::Kind::Marquee};
    state.saved_selection = std::vector<SelectedWidget>{a, b};
    restore_saved_field_selection(state);
    expect_selection(state, {a, {b}});
    EXPECT_EQ(state.gesture.kind, PrepareGesture::Kind::Idle);
    EXPECT_TRUE(state.wait_for_release);
    EXPECT_FALSE(state.saved_selection);

    state.wait_for_release = false;
    state.gesture = {PrepareGesture::Kind::Move};
    restore_saved_field_selection(state);
    expect_selection(state, {a, {b}});
    EXPECT_EQ(state.gesture.kind, PrepareGesture::Kind::Idle);
    EXPECT_TRUE(state.wait_for_release);

    state.saved_selection = std::vector<SelectedWidget>{};
    restore_saved_field_selection(state);
    expect_selection(state, {std::nullopt, {}});
}

TEST(FieldSelection, DeletingNamesEachFieldOnce) {
    PrepareState none = state_of({std::nullopt, {a}});
    EXPECT_FALSE(delete_selected_fields_command(none));
    expect_selection(none, {std::nullopt, {a}});

    PrepareState one_field = state_of({a, {a1, {"a", 2}}});
    const auto single = delete_selected_fields_command(one_field);
    ASSERT_TRUE(single);
    ASSERT_TRUE(single->as<engine::edits::DeleteField>()) << "one field: no batch";
    EXPECT_EQ(single->as<engine::edits::DeleteField>()->name, "a");
    expect_selection(one_field, {std::nullopt, {}});

    PrepareState three_widgets = state_of({b, {a, a1}});
    const auto two = delete_selected_fields_command(three_widgets);
    ASSERT_TRUE(two);
    const auto* batch = two->as<engine::edits::Batch>();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->label, "Delete 2 fields");
    ASSERT_EQ(batch->edits.size(), 2u);
    EXPECT_EQ(batch->edits[0].as<engine::edits::DeleteField>()->name, "b");
    EXPECT_EQ(batch->edits[1].as<engine::edits::DeleteField>()->name, "a");
}

TEST(FieldSelection, TheTidyDropsGoneWidgetsAndSelectsWhatWasCreated) {
    const auto fields = fields_of({{"a", {0, 0}}, {"b", {0}}});
    PrepareState state = state_of({SelectedWidget{"gone", 0}, {b, {"a", 2}, a1, {"x", 0}}});
    tidy_field_selection(state, *fields);
    expect_selection(state, {std::nullopt, {b, a1}});

    // A field was added: the last one becomes primary.
    state.pending_field_count = 1;
    tidy_field_selection(state, *fields);
    expect_selection(state, {b, {b, a1}});
    EXPECT_FALSE(state.pending_field_count);

    // No new field (a radio joined the primary's group): its last widget.
    state = state_of({a, {}});
    state.pending_field_count = 2;
    tidy_field_selection(state, *fields);
    expect_selection(state, {a1, {}});
}

}  // namespace
}  // namespace ts::ui
