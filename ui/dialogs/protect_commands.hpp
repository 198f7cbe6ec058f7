#pragma once
// The protection commands: the password dialog, removing security, unlocking
// a restricted document and removing hidden information.
#include <span>

#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Dialogs>> protect_commands();

}  // namespace ts::ui
