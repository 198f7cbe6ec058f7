#pragma once
// Text recognition's commands: the Recognize Text dialog, making searchable
// copies of files chosen in the open dialog, and the camera-photo tool,
// whose handles start on the sheet found on the current page.
#include <span>

#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Recognition>> recognition_commands();

}  // namespace ts::ui
