#pragma once
// The docking's commands: putting the panels back in their default places.
#include <span>

#include "ui/docking/dock_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<DockState>> dock_commands();

}  // namespace ts::ui
