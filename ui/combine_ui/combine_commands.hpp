#pragma once
// The command that shows the Combine files tool's tab.
#include <span>

#include "ui/combine_ui/combine_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<CombineState>> combine_commands();

}  // namespace ts::ui
