#pragma once
// The Prepare Form commands: finding fields, flattening them, the Prepare
// Form pane, the tab orders of the pages and a field's properties.
#include <span>

#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Dialogs>> form_commands();

}  // namespace ts::ui
