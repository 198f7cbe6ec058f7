#pragma once
// The Action Wizard in the program: its records gathered from the scope, its
// dialog, and its run polled each frame.
#include <span>

#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

ActionsScope action_scope(ActionWizardState& wizard, const AreaScope& scope);

std::span<const DialogEntry<ActionWizardState>> action_dialogs();

}  // namespace ts::ui
