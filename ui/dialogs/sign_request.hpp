#pragma once
// Asking for the Sign dialog.
#include <cstdint>

#include "ui/dialogs/tool_states.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

// Refreshes the digital IDs and opens the Sign dialog.
void refresh_digital_ids(ToolDialogStates& tool_dialogs, Requests& requests, std::uint64_t page,
                         bool certify);

}  // namespace ts::ui
