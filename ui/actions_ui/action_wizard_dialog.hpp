#pragma once
// The Action Wizard dialog's body: the list of actions with the chosen
// one's details and its buttons, or, while an action is edited, the editor
// with its Save and Cancel.
#include <optional>
#include <string_view>

#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Both modes, as the dialog hub draws them; "Start" and "Close" set the
// outcome's close flag, the editor never does.
void action_wizard_body(const ActionsScope& scope, DialogFrame& outcome,
                        const ThemePalette& palette);

// "New Action…", and "Edit…" and "Delete" for a saved action (its index in
// the saved list), then the footer on the same row.
void action_list_buttons(const ActionsScope& scope, std::optional<std::size_t> saved_index,
                         bool& close);
// "Start" (asks for the files to run the chosen action on) and "Close".
void action_wizard_footer(const ActionsScope& scope, bool& close);

// Asks for the PDF files of the action of that name, if there is one.
void pick_action_files(const ActionsScope& scope, std::string_view name);

// The openers: the list, with `preset` chosen when given.
void open_action_wizard(ActionWizardState& wizard, std::optional<std::string_view> preset);

}  // namespace ts::ui
