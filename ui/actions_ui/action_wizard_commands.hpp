#pragma once
// The commands that open the Action Wizard: on its list, or with one of
// its actions chosen.
#include <span>

#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<ActionWizardState>> action_wizard_commands();

}  // namespace ts::ui
