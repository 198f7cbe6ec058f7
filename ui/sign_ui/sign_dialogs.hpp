#pragma once
// The signing area's dialogs in the dialog window: the Sign dialog, and the
// Certificate Viewer, whose action is carried out in the frame it is chosen.
#include <span>

#include "ui/requests/area_scope.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

std::span<const DialogEntry<SignState>> sign_dialogs();

}  // namespace ts::ui
