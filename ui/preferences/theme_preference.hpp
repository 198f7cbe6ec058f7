#pragma once
// The appearance choice of the theme commands, installed at once so that
// everything drawn later in the same frame shows it, and the View menu's
// theme commands over the look the frame last applied.
#include <cstdint>
#include <span>

#include "ui/preferences/applied_look.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// 0 system, 1 light, 2 dark (another value changes nothing). Stores the
// mode, decides whether the dark palette is in effect (with the system's
// mode, or dark exactly for Dark when that is unknown) and installs it.
void set_theme_preference(AppliedLook& look, const AreaScope& scope, std::uint8_t preference);

// The toggle (light when dark is in effect, else dark) and the three choices.
std::span<const AreaCommand<AppliedLook>> theme_commands();

}  // namespace ts::ui
