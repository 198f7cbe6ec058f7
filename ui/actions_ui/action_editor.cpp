/*
 * Draws the editor of an action and puts the result into the saved list. The widgets write
 * straight into the caller's strings and steps, so the draft is current after each frame without a
 * separate apply step. A press on Remove only records an index, which is left to the caller to act
 * on. Saving does not test the draft itself: action_can_be_saved has to be asked first, and both
 * read the name with its outer white space trimmed.
 */
#include "ui/actions_ui/action_editor.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "ui/actions_ui/action_list.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr float kEditorFieldWidth = 320.0f;
constexpr float kStepTextWidth = 220.0f;
constexpr float kAddStepComboWidth = 240.0f;
constexpr float kStepRowHeight = 30.0f;

std::string trimmed_action_name(const ActionEditor& editor) {
    return std::string(base::trim_white_space(editor.edited_action.name));
}

}  // namespace

void action_editor_fields(std::string& name, std::string& description) {
    grid_row_label(tr("Action name:"));
    ImGui::SetNextItemWidth(kEditorFieldWidth);
    ImGui::InputText("##action-name", &name);
    grid_row_label(tr("Description:"));
    ImGui::SetNextItemWidth(kEditorFieldWidth);
    ImGui::InputText("##action-description", &description);
}

// The rows edit the vector's own elements, so nothing is erased inside the loop. `remove` keeps
// the value it came with when no button is pressed.
void action_steps_list(std::vector<engine::ActionStep>& steps, Color32 hint_colour,
                       std::optional<std::size_t>& remove) {
    ImGui::PushItemWidth(-1.0f);
    if (steps.empty())
        card_text(tr("Add the steps this action runs, in order."), FontId{13.0f}, hint_colour);
    for (std::size_t i = 0; i < steps.size(); ++i) action_step_row_frame(i, steps[i], remove);
    ImGui::PopItemWidth();
}

void action_step_row_frame(std::size_t index, engine::ActionStep& step,
                           std::optional<std::size_t>& remove) {
    // The row's id comes from its place, so a row keeps its widgets' state
    // when an earlier step goes and its step moves up.
    ImGui::PushID(static_cast<int>(index));
    if (ImGui::BeginChild("action-step", ImVec2(0.0f, kStepRowHeight), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        action_step_row(index, step, remove);
    }
    // ImGui wants EndChild whatever BeginChild returned, so it stands outside the condition.
    ImGui::EndChild();
    ImGui::PopID();
}

void action_step_row(std::size_t index, engine::ActionStep& step,
                     std::optional<std::size_t>& remove) {
    ImGui::AlignTextToFramePadding();
    const std::string label =
        std::to_string(index + 1) + ". " + std::string(tr(step_label(step.kind)));
    ImGui::TextUnformatted(imgui_text(label).c_str());
    if (engine::action_step_takes_text(step.kind)) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(kStepTextWidth);
        ImGui::InputText("##action-step-text", &step.text);
    }
    ImGui::SameLine();
    action_step_remove_button(index, remove);
}

void action_step_remove_button(std::size_t index, std::optional<std::size_t>& remove) {
    const std::string label(tr("Remove"));
    const float width = dialog_button_width(label);
    // Puts the button against the right edge, but never left of what the row already holds: with
    // the edge at 500 and a width of 80 it starts at 420, or at 450 if the text box reaches that
    // far.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (dialog_button(label, false).clicked) remove = index;
}

void action_add_step_row(const std::vector<engine::ActionStep>& catalog, std::size_t& choice,
                         std::vector<engine::ActionStep>& steps) {
    if (catalog.empty()) return;
    // Clamped for this frame's preview without changing `choice`: a choice of 9 in a catalog of 3
    // shows entry 2.
    const std::size_t chosen = std::min(choice, catalog.size() - 1);
    ImGui::SetNextItemWidth(kAddStepComboWidth);
    const std::string shown(tr(step_label(catalog[chosen].kind)));
    if (ImGui::BeginCombo("##action-add-step", imgui_text(shown).c_str())) {
        action_step_kind_menu(catalog, choice);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // `choice` is read again rather than `chosen`, since the menu above may have changed it in
    // this very frame.
    if (dialog_button(tr("Add Step"), false).clicked)
        steps.push_back(catalog[std::min(choice, catalog.size() - 1)]);
}

void action_step_kind_menu(const std::vector<engine::ActionStep>& catalog, std::size_t& choice) {
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        // The place in the catalog is part of the id, so two kinds with the same translated label
        // remain separate entries.
        ImGui::PushID(static_cast<int>(i));
        const std::string label(tr(step_label(catalog[i].kind)));
        if (ImGui::Selectable(imgui_label(label).c_str(), i == choice)) choice = i;
        ImGui::PopID();
    }
}

// Presets are tested without exception, so even an edited action can't take a preset's name. Among
// the saved ones the action being edited is skipped: "Mine" may stay "Mine". For a new action
// editing_name is empty, equals no name, and nothing is skipped.
bool action_name_taken(const std::vector<engine::ActionPreset>& saved, const ActionEditor& editor) {
    const std::string name = trimmed_action_name(editor);
    for (const engine::ActionPreset& preset : engine::action_presets())
        if (preset.name == name) return true;
    for (const engine::ActionPreset& action : saved) {
        if (editor.editing_name == action.name) continue;
        if (action.name == name) return true;
    }
    return false;
}

bool action_can_be_saved(const std::vector<engine::ActionPreset>& saved,
                         const ActionEditor& editor) {
    return !trimmed_action_name(editor).empty() && !editor.edited_action.steps.empty() &&
           !action_name_taken(saved, editor);
}

void save_edited_action(std::vector<engine::ActionPreset>& saved, ActionWizardState& wizard) {
    if (!wizard.action_editor) return;
    ActionEditor& editor = *wizard.action_editor;
    engine::ActionPreset action = clone_action_sequence(editor.edited_action);
    action.name = trimmed_action_name(editor);
    // A saved action is the user's own even if the draft had the flag set; with it left on,
    // action_shown_text would translate the name.
    action.built_in = false;
    const auto same_name = [&](const engine::ActionPreset& kept) {
        return editor.editing_name == kept.name;
    };
    // The search uses the name from before the edit: renaming "First" to "Renamed" must find the
    // place of "First".
    const auto place = std::ranges::find_if(saved, same_name);
    // Has to come before the action is moved into the list, which would leave its name
    // unspecified.
    wizard.selected_action = action.name;
    if (place != saved.end()) {
        *place = std::move(action);
    } else {
        saved.push_back(std::move(action));
    }
    // Last, because `editor` refers to the object held in this optional and the search above reads
    // it.
    wizard.action_editor.reset();
}

}  // namespace ts::ui
