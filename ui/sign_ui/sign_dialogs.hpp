#pragma once
// The signing area's dialogs in the dialog window: the Certificate Viewer,
// its body every frame and the action it hands back, carried out in the same
// frame.
#include <span>

#include "ui/requests/area_scope.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

std::span<const DialogEntry<SignState>> sign_dialogs();

}  // namespace ts::ui
