#pragma once
// The Action Wizard's editor mode: the name and description fields, the
// numbered steps with their texts and Remove buttons, the row that adds a
// step, and the rule for the name.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_steps.hpp"
#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The two rows of the "action-edit" grid: "Action name:" and "Description:".
void action_editor_fields(std::string& name, std::string& description);

// The steps, each in its own row; the index whose "Remove" was clicked is
// left in `remove`.
void action_steps_list(std::vector<engine::ActionStep>& steps, Color32 hint_colour,
                       std::optional<std::size_t>& remove);
// One row laid across the width: the step's number and label, its text box
// for the kinds that take a text, then "Remove".
void action_step_row_frame(std::size_t index, engine::ActionStep& step,
                           std::optional<std::size_t>& remove);
void action_step_row(std::size_t index, engine::ActionStep& step,
                     std::optional<std::size_t>& remove);
void action_step_remove_button(std::size_t index, std::optional<std::size_t>& remove);

// The combo of step kinds in the picker's order and "Add Step", which
// appends the chosen kind with an empty text.
void action_add_step_row(const std::vector<engine::ActionStep>& catalog, std::size_t& choice,
                         std::vector<engine::ActionStep>& steps);
void action_step_kind_menu(const std::vector<engine::ActionStep>& catalog, std::size_t& choice);

// Whether the trimmed name is a preset's or a saved action's other than the
// one being edited (letter case counts).
bool action_name_taken(const std::vector<engine::ActionPreset>& saved, const ActionEditor& editor);
// A name that is not blank and not taken, and at least one step.
bool action_can_be_saved(const std::vector<engine::ActionPreset>& saved,
                         const ActionEditor& editor);
// Stores the edited action under its trimmed name: in place of the one
// being edited when it is still there, else at the end; the saved name is
// chosen and the editor closes.
void save_edited_action(std::vector<engine::ActionPreset>& saved, ActionWizardState& wizard);

}  // namespace ts::ui
