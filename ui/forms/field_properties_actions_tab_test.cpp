// The Actions tab: what the typed text makes of each kind of action, the
// one action per trigger kept in trigger order, and the tab driven frame by
// frame: Add, its refusal, the list and Delete.
#include "ui/forms/field_properties_actions_tab.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/field_actions.hpp"
#include "ui/forms/testing/field_properties_frames.hpp"

namespace ts::ui {
namespace {

using forms::FieldAction;
using forms::FieldKind;
using forms::WidgetTrigger;
using testing::hash_in;

// Runs build_field_action over a table of typed texts, with the borders of each rule side by side:
// blank against filled, the largest page number against one more, and a lone comma against blanks.
TEST(BuildFieldAction, EachKindReadsItsText) {
    using A = FieldAction;
    // A case with an action expects exactly that action; one without expects the refusal whose
    // text is in message.
    struct Case {
        std::uint32_t kind;
        std::string text;
        std::optional<FieldAction> action;  // none: refused
        const char* message = "";
    } cases[] = {
        {0, "  app.alert(1) \n", A{A::JavaScript{"  app.alert(1) \n"}}},
        {0, "", A{A::JavaScript{""}}},
        {1, " https://example.org/a ", A{A::Uri{"https://example.org/a"}}},
        {1, " \t ", std::nullopt, "Enter a URL"},
        {2, " , a ,, b , ", A{A::ResetForm{{"a", "b"}}}},
        {2, "   ", A{A::ResetForm{{}}}},
        {2, "a, a", A{A::ResetForm{{"a", "a"}}}},
        {3, "", A{A::Named{"Print"}}},
        {3, " NextPage ", A{A::Named{"NextPage"}}},
        {3, "Anything", A{A::Named{"Anything"}}},
        {4, " 3 ", A{A::GoTo{2}}},
        {4, "+1", A{A::GoTo{0}}},
        {4, "18446744073709551615", A{A::GoTo{18446744073709551614u}}},
        {4, "18446744073709551616", std::nullopt, "Enter a page number"},
        {4, "0", std::nullopt, "Enter a page number"},
        {4, "-2", std::nullopt, "Enter a page number"},
        {4, "+", std::nullopt, "Enter a page number"},
        {4, "-", std::nullopt, "Enter a page number"},
        {4, "++3", std::nullopt, "Enter a page number"},
        {4, "2.5", std::nullopt, "Enter a page number"},
        {4, "two", std::nullopt, "Enter a page number"},
        {4, "", std::nullopt, "Enter a page number"},
        {5, " total , tax ", A{A::Hide{{"total", "tax"}, false}}},
        {5, "  ", std::nullopt, "Enter the field names"},
        {5, ",", A{A::Hide{{}, false}}},
        {6, "notes", A{A::Hide{{"notes"}, true}}},
        {6, "", std::nullopt, "Enter the field names"},
        {7, " https://example.org/submit ", A{A::Submit{"https://example.org/submit"}}},
        {7, "", std::nullopt, "Enter a URL"},
    };
    for (const Case& c : cases) {
        // Adds the kind and the text to a failure's output, since all cases fail on the same few
        // lines.
        SCOPED_TRACE(::testing::Message() << c.kind << " \"" << c.text << "\"");
        const auto built = build_field_action(c.kind, c.text);
        if (c.action) {
            // The ASSERT guards the dereference below: reading the value of a refused result would
            // be undefined.
            ASSERT_TRUE(built.has_value()) << built.error();
            EXPECT_EQ(*built, *c.action) << forms::describe_field_action(*built);
        } else {
            ASSERT_FALSE(built.has_value());
            // Compares the characters, as two equal literals need not share an address.
            EXPECT_STREQ(built.error(), c.message);
        }
    }
}

// Checks replacing, inserting between two triggers, and a list that starts out unsorted with a
// trigger held twice.
TEST(PutFieldAction, OneActionPerTriggerInTriggerOrder) {
    using T = WidgetTrigger;
    const FieldAction script{FieldAction::JavaScript{"x"}};
    const FieldAction link{FieldAction::Uri{"https://example.org"}};
    std::vector<forms::TriggeredAction> actions{
        {T::MouseUp, script}, {T::MouseDown, script}, {T::Blur, script}};
    // The replacement is appended behind On Blur at first, so finding it in front again shows that
    // the sort ran.
    put_field_action(actions, T::MouseUp, link);
    EXPECT_EQ(actions, (std::vector<forms::TriggeredAction>{
                           {T::MouseUp, link}, {T::MouseDown, script}, {T::Blur, script}}));
    put_field_action(actions, T::MouseEnter, link);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[2].first, T::MouseEnter) << "before On Blur";
    // A list read from a file may hold a trigger twice: both go.
    actions = {{T::Focus, script}, {T::Focus, link}, {T::MouseUp, script}};
    // The new entry takes the place of both old ones, and Mouse Up moves ahead of it although it
    // was last in the list.
    put_field_action(actions, T::Focus, link);
    EXPECT_EQ(actions,
              (std::vector<forms::TriggeredAction>{{T::MouseUp, script}, {T::Focus, link}}));
}

// Drives the tab through its widgets and reads the outcome from the state they edit.
struct ActionsTabFrames : testing::FieldPropertiesFrames {
    ImGuiID add_button() { return on_page({}, "Add##button"); }
    // The drop-downs are looked up under "field-actions-add", the name actions_field_tab gives its
    // grid; the two strings must stay the same.
    ImGuiID grid(std::string_view label) { return on_page({"field-actions-add"}, label); }
    // Chooses the trigger and the kind by their shown names, but writes the text straight into the
    // state instead of typing it. A failed ASSERT here leaves only this helper, and the calling
    // test goes on.
    void add(WidgetTrigger trigger, std::uint32_t kind, const char* text) {
        ASSERT_TRUE(choose(grid("##action-trigger"), action_trigger_name(trigger)));
        ASSERT_TRUE(choose(grid("##action-kind"), action_kind_name(kind)));
        state.new_action_text = text;
        press(add_button());
    }
    // The triggers in list order, for comparing the order without spelling out the actions.
    std::vector<WidgetTrigger> triggers() const {
        std::vector<WidgetTrigger> out;
        for (const auto& [trigger, action] : state.actions) out.push_back(trigger);
        return out;
    }
};

// Follows a list from empty to three entries, added in another order than the one they are listed
// in.
TEST_F(ActionsTabFrames, ASecondActionForATriggerReplacesTheFirstAndTheListStaysInOrder) {
    open(FieldKind::CheckBox, FieldPropertiesTab::Actions);
    EXPECT_NE(frame_text().find("No actions"), std::string::npos);
    add(WidgetTrigger::MouseUp, 0, "this.print();");
    add(WidgetTrigger::MouseUp, 1, " https://example.org ");
    ASSERT_EQ(state.actions.size(), 1u) << "a second Mouse Up replaces the first";
    EXPECT_EQ(state.actions[0].second, (FieldAction{FieldAction::Uri{"https://example.org"}}));
    EXPECT_TRUE(state.new_action_text.empty()) << "the text is emptied";
    EXPECT_EQ(state.new_action_trigger, WidgetTrigger::MouseUp) << "the trigger stays";
    EXPECT_EQ(state.new_action_kind, 1u) << "the kind stays";

    // The blank text is accepted for this kind and becomes "Print", which the last check looks for
    // in the row.
    add(WidgetTrigger::Blur, 3, "");
    add(WidgetTrigger::MouseEnter, 5, "total");
    EXPECT_EQ(triggers(), (std::vector{WidgetTrigger::MouseUp, WidgetTrigger::MouseEnter,
                                       WidgetTrigger::Blur}));
    const std::string shown = frame_text();
    // The last add left the drop-down on Mouse Enter, so "On Blur" can be taken from the list's
    // row and not from the closed drop-down.
    const std::size_t blur = shown.find("On Blur");
    ASSERT_NE(blur, std::string::npos) << shown;
    EXPECT_LT(shown.find("Show a field: total"), blur) << "Mouse Enter's row is listed first";
    EXPECT_NE(shown.find("Execute a menu item: Print"), std::string::npos);
}

// Covers both ways a refusal goes away: by its age and by a successful Add.
TEST_F(ActionsTabFrames, ARefusalAddsNothingAndStaysUnderTheButtonForAWhile) {
    open(FieldKind::Text, FieldPropertiesTab::Actions);
    // The blanks are trimmed before the number is read, so this is refused as page 0, while the
    // state keeps the text with its blanks.
    add(WidgetTrigger::Focus, 4, " 0 ");
    EXPECT_TRUE(state.actions.empty());
    EXPECT_EQ(state.new_action_text, " 0 ") << "the typed text is kept to be mended";
    EXPECT_NE(frame_text().find("Enter a page number"), std::string::npos);
    // Two seconds are within the three that a refusal is shown; the 1.5 added further down make
    // 3.5 and pass them.
    frame(2.0f);
    EXPECT_NE(frame_text().find("Enter a page number"), std::string::npos) << "still there";
    frame(1.5f);
    EXPECT_EQ(frame_text().find("Enter a page number"), std::string::npos) << "gone";

    add(WidgetTrigger::Focus, 1, "");
    EXPECT_NE(frame_text().find("Enter a URL"), std::string::npos);
    // The trigger and the kind are still set from the refused attempt, so a new text is enough. No
    // long frame is asked for here, so the message goes because it was cleared and not because of
    // its age.
    state.new_action_text = "https://example.org";
    press(add_button());
    EXPECT_EQ(frame_text().find("Enter a URL"), std::string::npos) << "an action clears it";
    EXPECT_EQ(state.actions.size(), 1u);
}

// Deletes from the middle, then the end, then the front, until the list is empty again.
TEST_F(ActionsTabFrames, DeletingTheMiddleOfThreeKeepsTheOthersInOrder) {
    const FieldAction script{FieldAction::JavaScript{"x"}};
    state.actions = {{WidgetTrigger::MouseUp, script},
                     {WidgetTrigger::MouseDown, script},
                     {WidgetTrigger::Blur, script}};
    open(FieldKind::PushButton, FieldPropertiesTab::Actions);
    ImGuiWindow* list = child_of(page(), "field-action-list");
    ASSERT_NE(list, nullptr);
    // Rebuilds the button's ID as the row makes it: the list window's ID, then the row index
    // pushed by action_delete_button, then the label.
    press(hash_in(hash_in(list->ID, 1), "Delete"));
    EXPECT_EQ(triggers(), (std::vector{WidgetTrigger::MouseUp, WidgetTrigger::Blur}));
    // The indices follow the shortened list: On Blur, once row 2, is now row 1, and Mouse Up is
    // still row 0.
    press(hash_in(hash_in(child_of(page(), "field-action-list")->ID, 1), "Delete"));
    press(hash_in(hash_in(child_of(page(), "field-action-list")->ID, 0), "Delete"));
    EXPECT_TRUE(state.actions.empty());
    EXPECT_NE(frame_text().find("No actions"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
