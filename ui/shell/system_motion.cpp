#include "ui/shell/system_motion.hpp"

#include "base/log.hpp"
#include "ui/shell/system_settings.hpp"

namespace ts::ui {

namespace {
constexpr std::string_view kTarget = "tessolan::motion";
}

std::optional<bool> read_system_reduced_motion(std::optional<bool>& last_known_reduced) {
    const auto enabled = read_system_bool("org.gnome.desktop.interface", "enable-animations");
    if (!enabled) {
        base::logf(base::LogLevel::debug, kTarget, "system animation effects: {}", enabled.error());
        return std::nullopt;
    }
    const bool reduced = !*enabled;
    if (last_known_reduced != reduced) {
        base::logf(base::LogLevel::info, kTarget, "system animation effects: {}",
                   reduced ? "off" : "on");
    }
    last_known_reduced = reduced;
    return reduced;
}

SystemMotionReader system_motion_reader() {
    return [last_known = std::optional<bool>()]() mutable {
        return read_system_reduced_motion(last_known);
    };
}

}  // namespace ts::ui
