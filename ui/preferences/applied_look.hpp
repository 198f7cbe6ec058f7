#pragma once
// What the per-frame settings last applied: the fonts, the theme, the
// scale and the motion preference.
#include <cstdint>
#include <optional>

#include "ui/motion/motion.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct Language;

struct AppliedLook {
    bool fonts_installed = false;
    bool fonts_ready = false;
    std::uint8_t font_variant = 0;
    const Language* glyphs_added_for = nullptr;  // the catalog baked into the atlas
    bool dark_applied = false;
    bool theme_reinstall = false;  // the theme changed within a frame
    std::optional<float> last_ui_scale;
    // The system's motion preference and the toolkit style it put aside.
    MotionState motion;
    std::optional<Modifiers> wheel_latch;
    bool content_shown = false;
};

}  // namespace ts::ui
