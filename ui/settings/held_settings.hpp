#pragma once
// The settings the App holds as bytes and numbers: read from the settings
// record at start, changed by the Preferences dialog, applied every frame.
#include <cstdint>

#include "ui/settings/ui_scale.hpp"

namespace ts::ui {

struct HeldSettings {
    std::uint8_t theme = 1;              // 0 system, 1 light, 2 dark
    std::uint8_t scroll_speed = 1;       // 0 slow, 1 normal, 2 fast
    std::uint8_t animation_effects = 0;  // 0 system, 1 on, 2 reduced
    bool reopen_last_session = false;
    float system_text_scale = 1.0f;  // the Auto interface size multiplies it in
    UiScale ui_scale;
    std::uint8_t units = 0;  // 0 inches, 1 millimetres, 2 centimetres, 3 points
};

}  // namespace ts::ui
