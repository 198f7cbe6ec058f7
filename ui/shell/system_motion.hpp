#pragma once
// The system's animation preference, asked by the per-frame settings.
#include <optional>

#include "ui/motion/motion.hpp"

namespace ts::ui {

// True when the desktop turned animations off, false when on, nothing when
// it cannot tell. Logs the value when it changes from `last_known_reduced`.
std::optional<bool> read_system_reduced_motion(std::optional<bool>& last_known_reduced);

// The reader create_app installs in the motion state.
SystemMotionReader system_motion_reader();

}  // namespace ts::ui
