#pragma once
// The Help menu's commands: the shortcuts and About dialogs, the update
// check, and the external links this edition declines.
#include <span>

#include "ui/requests/area_scope.hpp"
#include "ui/updates/updates_state.hpp"

namespace ts::ui {

std::span<const AreaCommand<Updates>> help_commands();

}  // namespace ts::ui
