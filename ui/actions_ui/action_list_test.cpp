// The Action Wizard's lists and rules without a window: the list of all
// actions, the copies, the step lines, the choice kept valid and the name
// rule of the editor with its Save.
#include "ui/actions_ui/action_list.hpp"

#include <gtest/gtest.h>

#include "ui/actions_ui/action_editor.hpp"

namespace ts::ui {
namespace {

using engine::ActionPreset;
using engine::ActionStep;
using Kind = engine::ActionStepKind;

// The one default step takes no text and is enough for saving, so a test that cares only about
// names can leave the steps out.
ActionPreset saved_action(std::string name,
                          std::vector<ActionStep> steps = {{Kind::Sanitize, {}}}) {
    return {std::move(name), "", std::move(steps), false};
}

TEST(ActionList, PresetsComeFirstThenIndependentCopiesOfTheSavedActions) {
    std::vector<ActionPreset> saved = {saved_action("Mine", {{Kind::AddHeader, "Top"}})};
    std::vector<ActionPreset> list = all_action_sequences(saved);
    // Five presets and the one saved action: index 4 is the last preset and index 5 the copy of
    // "Mine".
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, "Prepare for Distribution");
    EXPECT_TRUE(list[4].built_in);
    // Holds because AddHeader takes a text; a stray text on another kind would be dropped by the
    // copy and make the two differ.
    EXPECT_EQ(list[5], saved[0]);
    list[5].steps[0].text = "changed";
    EXPECT_EQ(saved[0].steps[0].text, "Top") << "the list holds copies";
}

TEST(ActionList, ACopyKeepsTextOnlyForTheKindsThatTakeOne) {
    // Sanitize and FlattenFields carry texts they have no use for, so the test sees them emptied
    // while the other two survive, line break included. The built-in flag is set to show that
    // copying keeps it.
    const ActionPreset action{"A",
                              "d",
                              {{Kind::Sanitize, "stray"},
                               {Kind::AddWatermark, "W"},
                               {Kind::RunJavascript, "a\nb"},
                               {Kind::FlattenFields, "x"}},
                              true};
    const ActionPreset copy = clone_action_sequence(action);
    EXPECT_EQ(copy.name, "A");
    EXPECT_EQ(copy.description, "d");
    EXPECT_TRUE(copy.built_in);
    EXPECT_EQ(copy.steps, (std::vector<ActionStep>{{Kind::Sanitize, ""},
                                                   {Kind::AddWatermark, "W"},
                                                   {Kind::RunJavascript, "a\nb"},
                                                   {Kind::FlattenFields, ""}}));
}

TEST(ActionList, StepLinesShowTheNumberTheLabelAndANonEmptyText) {
    struct Case {
        std::size_t index;
        ActionStep step;
        const char* line;
    };
    // The index counts from 0 and the line from 1, so index 11 gives "12.". That last case also
    // shows a text being ignored for a kind that takes none, and the second one that an empty text
    // adds no colon.
    for (const Case& c : std::vector<Case>{
             {0, {Kind::AddWatermark, "Internal"}, "1. Add watermark: Internal"},
             {0, {Kind::AddWatermark, ""}, "1. Add watermark"},
             {2, {Kind::AddFooter, "p"}, "3. Add footer: p"},
             {1, {Kind::RunJavascript, "a;\nb;"}, "2. Run a JavaScript: a;\nb;"},
             {11, {Kind::Sanitize, "ignored"}, "12. Sanitize document"},
         }) {
        EXPECT_EQ(action_step_line(c.index, c.step), c.line);
    }
}

TEST(ActionList, TheChoiceFallsBackToTheFirstActionOnlyWhenItNamesNone) {
    const std::vector<ActionPreset> list = all_action_sequences({saved_action("Mine")});
    std::optional<std::string> chosen = "Mine";
    keep_action_selection(list, chosen);
    EXPECT_EQ(chosen, "Mine");
    // Three ways to name no action: no choice at all, a name that is gone, and one that differs
    // only in letter case.
    for (const std::optional<std::string>& stale :
         {std::optional<std::string>(), std::optional<std::string>("Gone"),
          std::optional<std::string>("mine")}) {
        // Set anew in each pass, since the pass before left a valid name behind.
        chosen = stale;
        keep_action_selection(list, chosen);
        EXPECT_EQ(chosen, "Prepare for Distribution");
    }
    // `chosen` still holds a preset's name from the loop, so this shows that an empty list clears
    // a choice and does not merely leave it empty.
    keep_action_selection({}, chosen);
    EXPECT_FALSE(chosen);
}

TEST(ActionEditorRules, ANameIsTakenByAPresetOrAnotherSavedActionInTheSameCase) {
    const std::vector<ActionPreset> saved = {saved_action("Mine"), saved_action("Other")};
    struct Case {
        std::optional<std::string> editing;
        const char* name;
        std::size_t steps;
        bool taken;
        bool saveable;
    };
    // "Mine" is taken for a new action but free for the one being edited, which still can't become
    // "Other". Blank names and missing steps show that a name can be free and the action still not
    // fit to save.
    for (const Case& c : std::vector<Case>{
             {std::nullopt, "Prepare for Distribution", 1, true, false},
             {std::nullopt, "  Prepare for Distribution \t", 1, true, false},
             {std::nullopt, "prepare for distribution", 1, false, true},
             {std::nullopt, "Mine", 1, true, false},
             {"Mine", "Mine", 1, false, true},
             {"Mine", "Other", 1, true, false},
             {std::nullopt, "   ", 1, false, false},
             {std::nullopt, "\u00a0New\u2003", 1, false, true},
             {std::nullopt, "New", 0, false, false},
         }) {
        ActionEditor editor{c.editing, saved_action(c.name)};
        // saved_action gives one step, so 1 leaves it in place and 0 removes it.
        editor.edited_action.steps.resize(c.steps);
        EXPECT_EQ(action_name_taken(saved, editor), c.taken) << c.name;
        EXPECT_EQ(action_can_be_saved(saved, editor), c.saveable) << c.name;
    }
}

// The first save replaces an entry and the second appends one, using the same wizard, so the
// second also shows that the editor can be filled again after closing.
TEST(ActionEditorRules, SaveTrimsTheNameReplacesTheEditedActionInPlaceAndChoosesIt) {
    std::vector<ActionPreset> saved = {saved_action("First"), saved_action("Second")};
    ActionWizardState wizard;
    wizard.action_editor = ActionEditor{"First", saved_action("  Renamed  ")};
    // Set on purpose, so that the later check proves that saving clears the flag.
    wizard.action_editor->edited_action.built_in = true;
    save_edited_action(saved, wizard);
    ASSERT_EQ(saved.size(), 2u);
    // Still at index 0: the entry was found by its old name "First", and the new name took over
    // its place.
    EXPECT_EQ(saved[0].name, "Renamed");
    EXPECT_FALSE(saved[0].built_in);
    EXPECT_EQ(saved[1].name, "Second");
    EXPECT_EQ(wizard.selected_action, "Renamed");
    EXPECT_FALSE(wizard.action_editor);

    // Without a name being edited no saved entry matches, so the action goes to the end of the
    // list.
    wizard.action_editor = ActionEditor{std::nullopt, saved_action(" Third")};
    save_edited_action(saved, wizard);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].name, "Third");
    EXPECT_EQ(wizard.selected_action, "Third");
}

}  // namespace
}  // namespace ts::ui
