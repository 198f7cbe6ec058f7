#pragma once
// The commands of signing with a digital ID: the signing tools, certifying
// without a visible signature and validating the signatures.
#include <span>

#include "ui/requests/area_scope.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

std::span<const AreaCommand<SignState>> digital_id_commands();

}  // namespace ts::ui
