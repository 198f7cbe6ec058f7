/*
 * Reads the desktop's animation switch and inverts it into a reduced-motion answer, with the last
 * known value kept by the caller between calls.
 */
#include "ui/app/motion.hpp"

#include "base/log.hpp"
#include "ui/shell/system_settings.hpp"

namespace ts::ui {

namespace {
constexpr std::string_view kTarget = "tessolan::motion";
}

MotionAnswer read_system_reduced_motion(std::optional<bool>& last_known_reduced) {
    const auto enabled = read_system_bool("org.gnome.desktop.interface", "enable-animations");
    if (!enabled) {
        base::logf(base::LogLevel::debug, kTarget, "system animation effects: {}", enabled.error());
        return MotionAnswer::Unknown;
    }
    const bool reduced = !*enabled;
    // An empty optional differs from either value, so the first successful read is logged too. A
    // failed read leaves the remembered value untouched.
    if (last_known_reduced != reduced) {
        base::logf(base::LogLevel::info, kTarget, "system animation effects: {}",
                   reduced ? "off" : "on");
    }
    last_known_reduced = reduced;
    return reduced ? MotionAnswer::Reduced : MotionAnswer::NotReduced;
}

MotionProbe system_motion_probe() { return MotionProbe{read_system_reduced_motion, std::nullopt}; }

}  // namespace ts::ui
