#pragma once
// The system's animation preference, asked by the per-frame settings.
#include <optional>

#include "ui/app/app.hpp"

namespace ts::ui {

// Reduced when the desktop turned animations off; unknown when it cannot
// tell. Logs the value when it changes.
MotionAnswer read_system_reduced_motion(std::optional<bool>& last_known_reduced);

// The probe create_app installs.
MotionProbe system_motion_probe();

}  // namespace ts::ui
