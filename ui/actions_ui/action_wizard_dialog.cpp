/*
 * Draws the Action Wizard and applies its clicks to the wizard's state and to the saved actions.
 * Each frame shows one of two views: the editor while `action_editor` holds a value, otherwise the
 * list. New and Edit fill that value; Save and Cancel lead back to the list. Start closes the
 * dialog and asks for files, and the chosen action travels with that request, so the run that
 * follows doesn't depend on the dialog.
 */
#include "ui/actions_ui/action_wizard_dialog.hpp"

#include <imgui.h>

#include <string>
#include <vector>

#include "ui/actions_ui/action_editor.hpp"
#include "ui/actions_ui/action_list.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

void action_editor_view(const ActionsScope& scope, const ThemePalette& palette) {
    // Valid only while an action is being edited; action_wizard_body() checks that before it comes
    // here.
    ActionEditor& editor = *scope.wizard.action_editor;
    action_wizard_text(std::string(tr(editor.editing_name ? "Edit Action" : "New Action")),
                       semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 4.0f));
    if (ImGui::BeginTable("action-edit", 2, ImGuiTableFlags_SizingFixedFit)) {
        action_editor_fields(editor.edited_action.name, editor.edited_action.description);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    vertical_gap(6.0f);
    action_wizard_text(std::string(tr("Steps")), semibold_font(13.0f), palette.text_primary);
    // The list only reports which step to remove, and the erase waits until the rows are drawn, so
    // the steps don't shift while they are being walked.
    std::optional<std::size_t> remove;
    action_steps_list(editor.edited_action.steps, palette.text_secondary, remove);
    if (remove && *remove < editor.edited_action.steps.size())
        editor.edited_action.steps.erase(editor.edited_action.steps.begin() +
                                         static_cast<std::ptrdiff_t>(*remove));
    vertical_gap(4.0f);
    action_add_step_row(engine::all_action_steps(), scope.wizard.add_step_choice,
                        editor.edited_action.steps);
    vertical_gap(10.0f);
    if (action_name_taken(scope.saved, editor)) {
        action_wizard_text(std::string(tr("An action with this name already exists.")),
                           FontId{13.0f}, palette.text_secondary);
        vertical_gap(6.0f);
    }
    const std::string save(tr("Save")), cancel(tr("Cancel"));
    // Save is enabled by a check made anew in each frame, so it follows the name and steps as they
    // are edited.
    const RowButton buttons[] = {{save, true, 0.0f, action_can_be_saved(scope.saved, editor)},
                                 {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    // The index refers to the `buttons` array and not to the place on screen: 0 is Save, 1 is
    // Cancel. Cancel drops the edited copy, and the saved action stays as it was.
    if (clicked == 0) {
        save_edited_action(scope.saved, scope.wizard);
    } else if (clicked == 1) {
        scope.wizard.action_editor.reset();
    }
}

// The index in the saved list of the chosen action when it is a saved one.
std::optional<std::size_t> chosen_saved_index(const ActionsScope& scope) {
    if (!scope.wizard.selected_action) return std::nullopt;
    // Built-in presets are looked at first, so a name that belongs to one never yields a saved
    // index, and Edit and Delete stay away from it.
    for (const engine::ActionPreset& preset : engine::action_presets())
        if (preset.name == *scope.wizard.selected_action) return std::nullopt;
    for (std::size_t i = 0; i < scope.saved.size(); ++i)
        if (scope.saved[i].name == *scope.wizard.selected_action) return i;
    return std::nullopt;
}

void action_list_view(const ActionsScope& scope, DialogFrame& outcome,
                      const ThemePalette& palette) {
    action_wizard_text(std::string(tr("Action Wizard")), semibold_font(18.0f),
                       palette.text_primary);
    vertical_gap(8.0f);
    const std::vector<engine::ActionPreset> list = all_action_sequences(scope.saved);
    // Has to come before the panes and buttons, which rely on the choice. After a Delete has
    // cleared it, this is where the first action becomes the chosen one in the next frame.
    keep_action_selection(list, scope.wizard.selected_action);
    action_wizard_panes(palette, list, scope.wizard.selected_action);
    vertical_gap(10.0f);
    action_list_buttons(scope, chosen_saved_index(scope), outcome.close_requested);
}

}  // namespace

void action_wizard_body(const ActionsScope& scope, DialogFrame& outcome,
                        const ThemePalette& palette) {
    if (scope.wizard.action_editor) return action_editor_view(scope, palette);
    action_list_view(scope, outcome, palette);
}

void action_list_buttons(const ActionsScope& scope, std::optional<std::size_t> saved_index,
                         bool& close) {
    // Remembered so that the footer can be drawn on the same row after the buttons at the left.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    if (dialog_button(tr("New Action…"), false).clicked) {
        scope.wizard.action_editor = ActionEditor{std::nullopt, {}};
    }
    if (saved_index && *saved_index < scope.saved.size()) {
        const engine::ActionPreset& action = scope.saved[*saved_index];
        ImGui::SameLine();
        if (dialog_button(tr("Edit…"), false).clicked) {
            // The editor works on a copy, so the saved action changes only on Save. The old name
            // is kept beside it, which marks this as an edit and not a new action.
            scope.wizard.action_editor = ActionEditor{action.name, clone_action_sequence(action)};
        }
        ImGui::SameLine();
        if (dialog_button(tr("Delete"), false).clicked) {
            // `action` refers into this vector and must not be used after the erase. The choice is
            // cleared as well, since it names the action that is now gone.
            scope.saved.erase(scope.saved.begin() + static_cast<std::ptrdiff_t>(*saved_index));
            scope.wizard.selected_action.reset();
        }
    }
    ImGui::SetCursorScreenPos(row);
    action_wizard_footer(scope, close);
}

void action_wizard_footer(const ActionsScope& scope, bool& close) {
    const std::string start(tr_ctx("action wizard", "Start")), close_label(tr("Close"));
    const RowButton buttons[] = {{start, true}, {close_label, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    // Both buttons close the dialog. Start goes on to ask for files only if an action is chosen.
    close = true;
    if (*clicked == 0 && scope.wizard.selected_action)
        pick_action_files(scope, *scope.wizard.selected_action);
}

void pick_action_files(const ActionsScope& scope, std::string_view name) {
    // The name is looked up again among presets and saved actions, and a name that matches none
    // ends the call without a dialog.
    const std::vector<engine::ActionPreset> list = all_action_sequences(scope.saved);
    const engine::ActionPreset* action = find_action(list, name);
    if (action == nullptr) return;
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFiles;
    request.options.title = fill_placeholders(tr("Files for {name}"), {{"name", action->name}});
    request.options.filters = {{"PDF", {"pdf"}}};
    // The request takes the action itself and not a pointer, because `list` ends with this
    // function while the answer may come in a later frame.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      ActionFilesPick{*action});
}

void open_action_wizard(ActionWizardState& wizard, std::optional<std::string_view> preset) {
    wizard.action_editor.reset();
    if (preset) wizard.selected_action = std::string(*preset);
}

}  // namespace ts::ui
