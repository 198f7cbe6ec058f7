#pragma once
// The command that opens the Print dialog for the active tab.
#include <span>

#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<PrintDialogState>> print_commands();

}  // namespace ts::ui
