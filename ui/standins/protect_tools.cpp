#include "ui/standins/protect_tools.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

std::optional<CornerPoints> detect_camera_corners(const Documents&, std::uint64_t) {
    return std::nullopt;
}

void toggle_local_ai_window(NoticeState& notice) { not_built(notice, "The local assistant"); }
void apply_trusted_certificates(Documents&) {}

bool certificate_viewer_ui(const ThemePalette&) { return not_built_body("The certificate viewer"); }

}  // namespace ts::ui
