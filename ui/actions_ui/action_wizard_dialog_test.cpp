// The Action Wizard dialog in real frames of the App: which buttons the
// list shows, Delete and the choice in the next frame, the editor's rows
// after a removal, Add Step, the name check and Save, and the details.
#include "ui/actions_ui/action_wizard_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/dialog_hub.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {
namespace {

using Kind = engine::ActionStepKind;

// The App with the wizard open in real frames. `wizard` and `saved` refer straight into the App,
// so a test sets them before open() or changes them between frames, and the next frame draws the
// new state.
struct WizardFrames : AppFrames {
    std::string texts;
    ActionWizardState& wizard = app.action_wizard;
    std::vector<engine::ActionPreset>& saved = app.user_settings.actions;

    void open() {
        start();
        // Requests the dialog without going through the wizard's opener, which would drop an
        // editor that the test has prepared.
        app.requests.dialog = DialogKind{Dialog::ActionWizard, 0};
        settle();
        ASSERT_TRUE(dialog());
    }
    // Runs frames until the dialog has the same size twice in a row, since an automatically sized
    // window needs some frames to fit its content. The start value of -1 matches no real size, so
    // at least two frames run. After 30 it gives up without failing.
    void settle() {
        ImVec2 last(-1.0f, -1.0f);
        for (int i = 0; i < 30; ++i) {
            frame();
            ImGuiWindow* window = dialog();
            if (window && window->Size.x == last.x && window->Size.y == last.y) return;
            if (window) last = window->Size;
        }
    }
    ImGuiWindow* dialog() { return testing::modal_window(*this, "dialog"); }
    // A frame that draws the dialog's body a second time inside the log.
    void logged_frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            // The request is taken out while the App draws its own interface, so the hub finds no
            // dialog there, and is put back afterwards for the drawing below and for later frames.
            // A dialog must be open, as `shown` is dereferenced.
            const std::optional<DialogKind> shown =
                std::exchange(app.requests.dialog, std::nullopt);
            frame_ui(app, context);
            app.requests.dialog = shown;
            DialogOutcome outcome = fresh_outcome(*shown);
            PromptWindow window = prompt_window(context.imgui(), "dialog");
            if (window.begin(dialog_width(shown->kind)))
                texts = logged_text([&] { dialog_content_style(app, outcome, context); });
            // Called whether or not begin() succeeded. If it did not, `texts` keeps what the
            // previous logged frame left.
            window.end();
        });
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }

    // Where the pointer hovers the item of that id in the window, searched
    // across the row at `y` and down the window's column at `x`.
    std::optional<ImVec2> find_in_row(ImGuiWindow* window, const std::string& id, float y) {
        const ImGuiID wanted = window->GetID(id.c_str());
        for (float x = window->Pos.x; x < window->Pos.x + window->Size.x; x += 4.0f) {
            shell.move_pointer(ImVec2(x, y));
            // ImGui works out the hovered item while the frame is drawn, so each move of the
            // pointer needs a frame before it can be read. The steps of 4 pixels are finer than a
            // button's width.
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == wanted) return ImVec2(x, y);
        }
        return std::nullopt;
    }
    // The row of the list's buttons, found by "New Action…" at its left.
    float list_button_row() {
        const auto at = testing::find_item(
            *this, dialog(), (std::string(tr("New Action…")) + "##button").c_str(), 12.0f);
        EXPECT_TRUE(at);
        // If the button isn't found, the expectation has already failed, and the row at -1 lets
        // the search that follows come back empty.
        return at ? at->y : -1.0f;
    }
    std::optional<ImVec2> list_button(std::string_view label) {
        // The id is made from the whole string, translated label included, so it has to be put
        // together from the same translation that the dialog uses.
        return find_in_row(dialog(), std::string(tr(label)) + "##button", list_button_row());
    }
    // The step rows' child windows, in the order of the rows.
    ImGuiWindow* step_row(std::size_t index) {
        std::vector<ImGuiWindow*> rows;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            // ImGui keeps windows of earlier frames in its list, so the Active test leaves out the
            // row of a step that has been removed. The list isn't in screen order either, which is
            // why the rows are sorted by height.
            if (window->ParentWindow == dialog() && window->Active &&
                std::string_view(window->Name).find("action-step") != std::string_view::npos)
                rows.push_back(window);
        }
        std::ranges::sort(rows, {}, [](ImGuiWindow* w) { return w->Pos.y; });
        return index < rows.size() ? rows[index] : nullptr;
    }
    void click_remove(std::size_t row) {
        ImGuiWindow* window = step_row(row);
        ASSERT_NE(window, nullptr);
        const auto at = find_in_row(window, std::string(tr("Remove")) + "##button",
                                    window->Pos.y + window->Size.y * 0.5f);
        ASSERT_TRUE(at);
        testing::click_at(*this, *at);
    }
    void click_footer(std::string_view primary, std::string_view other, std::size_t index) {
        const std::string first(primary), second(other);
        // Both labels are needed even for one click, because their widths decide where each button
        // lies. Index 0 is the primary button.
        const RowButton row[] = {{first, true}, {second, false}};
        testing::click_at(*this, testing::row_button_centre(*this, "dialog", row, index));
    }
    void click_list_footer(std::size_t index) {
        click_footer(tr_ctx("action wizard", "Start"), tr("Close"), index);
    }
    void click_editor_footer(std::size_t index) { click_footer(tr("Save"), tr("Cancel"), index); }
};

engine::ActionPreset mine(std::string name, std::vector<engine::ActionStep> steps) {
    return {std::move(name), "", std::move(steps), false};
}

TEST(ActionWizardDialog, APresetOffersOnlyNewActionBesidesStartAndClose) {
    WizardFrames frames;
    // A saved action is present from the start, so the missing Edit and Delete buttons are due to
    // the chosen preset and not to an empty list.
    frames.saved = {mine("Mine", {{Kind::Sanitize, ""}})};
    frames.wizard.selected_action = "Mark as Confidential";
    frames.open();
    EXPECT_TRUE(frames.list_button("New Action…"));
    EXPECT_FALSE(frames.list_button("Edit…"));
    EXPECT_FALSE(frames.list_button("Delete"));

    frames.wizard.selected_action = "Mine";
    frames.settle();
    EXPECT_TRUE(frames.list_button("Edit…"));
    EXPECT_TRUE(frames.list_button("Delete"));

    // Index 1 is Close in the list's footer.
    frames.click_list_footer(1);
    EXPECT_FALSE(frames.app.requests.dialog) << "Close closes the dialog";
}

TEST(ActionWizardDialog, DeleteRemovesTheSavedActionAndTheFirstIsChosenNext) {
    WizardFrames frames;
    frames.saved = {mine("Keep", {{Kind::Sanitize, ""}}), mine("Drop", {{Kind::Sanitize, ""}})};
    frames.wizard.selected_action = "Drop";
    frames.open();
    const auto del = frames.list_button("Delete");
    ASSERT_TRUE(del);
    testing::click_at(frames, *del);
    ASSERT_EQ(frames.saved.size(), 1u);
    EXPECT_EQ(frames.saved[0].name, "Keep");
    // The click clears the choice after the panes of that frame have been drawn. The next frame
    // picks the first action in the list, which is a built-in preset and not the remaining "Keep".
    EXPECT_FALSE(frames.wizard.selected_action) << "no choice for the rest of that frame";
    frames.frame();
    EXPECT_EQ(frames.wizard.selected_action, "Prepare for Distribution");
    EXPECT_TRUE(frames.app.requests.dialog);
}

TEST(ActionWizardDialog, TheDetailsListTheChosenActionsNumberedSteps) {
    WizardFrames frames;
    frames.saved = {{"Stamp it",
                     "Marks each page",
                     {{Kind::AddWatermark, "Internal"}, {Kind::SetTitle, ""}},
                     false}};
    frames.wizard.selected_action = "Stamp it";
    frames.open();
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Stamp it\nMarks each page\n")) << frames.texts;
    // A step with a text shows it after a colon; the second step's text is empty, so only its
    // label appears.
    EXPECT_TRUE(frames.shows("1. Add watermark: Internal\n2. Set document title\n"))
        << frames.texts;
    EXPECT_TRUE(frames.shows("Add Page Numbers")) << "the list rows";
}

TEST(ActionWizardDialog, RemovingTheSecondOfThreeStepsRenumbersTheRowsWithTheirOwnTexts) {
    WizardFrames frames;
    frames.wizard.action_editor = ActionEditor{
        std::nullopt,
        mine("",
             {{Kind::AddWatermark, "one"}, {Kind::SetTitle, "two"}, {Kind::AddFooter, "three"}})};
    frames.open();
    // Counted from zero, so this is the title step. Numbers come from the position in the list, so
    // the footer step moves from 3 to 2 and must bring its own text "three" along.
    frames.click_remove(1);
    const std::vector<engine::ActionStep> left = {{Kind::AddWatermark, "one"},
                                                  {Kind::AddFooter, "three"}};
    EXPECT_EQ(frames.wizard.action_editor->edited_action.steps, left);
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("1. Add watermark")) << frames.texts;
    EXPECT_TRUE(frames.shows("2. Add footer")) << frames.texts;
    EXPECT_FALSE(frames.shows("3. ")) << frames.texts;
    EXPECT_FALSE(frames.shows("Set document title")) << frames.texts;
}

TEST(ActionWizardDialog, AddStepAppendsTheChosenKindWithAnEmptyText) {
    WizardFrames frames;
    frames.wizard.action_editor = ActionEditor{std::nullopt, mine("", {{Kind::Sanitize, ""}})};
    // The choice is an index into the list of all step kinds, counted from zero.
    frames.wizard.add_step_choice = 11;  // "Run a JavaScript", last in the picker
    frames.open();
    // Searches down the dialog at 260 pixels from its left edge, where the button lies beside the
    // picker.
    const auto add = testing::find_item(frames, frames.dialog(),
                                        (std::string(tr("Add Step")) + "##button").c_str(), 260.0f);
    ASSERT_TRUE(add);
    testing::click_at(frames, *add);
    const std::vector<engine::ActionStep> steps = {{Kind::Sanitize, ""}, {Kind::RunJavascript, ""}};
    EXPECT_EQ(frames.wizard.action_editor->edited_action.steps, steps);
    EXPECT_EQ(frames.wizard.add_step_choice, 11u) << "the choice stays";
}

TEST(ActionWizardDialog, ATakenNameKeepsSaveDisabledAndSaveStoresTheTrimmedName) {
    WizardFrames frames;
    frames.wizard.action_editor =
        ActionEditor{std::nullopt, mine("  Prepare for Distribution ", {{Kind::Sanitize, ""}})};
    frames.open();
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("New Action")) << frames.texts;
    EXPECT_TRUE(frames.shows("An action with this name already exists.")) << frames.texts;
    frames.click_editor_footer(0);
    EXPECT_TRUE(frames.saved.empty()) << "Save is disabled";
    ASSERT_TRUE(frames.wizard.action_editor);

    // The same words in lower case are accepted, so the comparison heeds case. The name is set in
    // the state directly and not typed.
    frames.wizard.action_editor->edited_action.name = " prepare for distribution ";
    // With the warning gone the dialog gets shorter and its footer moves up, so the size has to
    // settle before Save is clicked by position.
    frames.settle();
    frames.logged_frame();
    EXPECT_FALSE(frames.shows("already exists")) << frames.texts;
    frames.click_editor_footer(0);
    ASSERT_EQ(frames.saved.size(), 1u);
    // Stored without the surrounding spaces, and chosen under the same trimmed name, so that the
    // list finds it again.
    EXPECT_EQ(frames.saved[0].name, "prepare for distribution");
    EXPECT_EQ(frames.wizard.selected_action, "prepare for distribution");
    EXPECT_FALSE(frames.wizard.action_editor);
    EXPECT_TRUE(frames.app.requests.dialog) << "the editor never closes the dialog";
}

}  // namespace
}  // namespace ts::ui
