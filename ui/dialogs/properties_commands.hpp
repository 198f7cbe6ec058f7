#pragma once
// The commands that open the Document Properties dialog, on its first page
// or on its security page.
#include <span>

#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Dialogs>> properties_commands();

}  // namespace ts::ui
