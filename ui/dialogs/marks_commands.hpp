#pragma once
// The commands of the marks on every page: adding or updating a header and
// footer, a watermark or a background through the marks dialog, removing
// them, and Bates numbering.
#include <span>

#include "ui/dialogs/tool_states.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<MarksDialogState>> marks_commands();

}  // namespace ts::ui
