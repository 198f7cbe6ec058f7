#include "ui/panels/inspector_tabs.hpp"

namespace ts::ui {

std::optional<std::pair<std::string, std::uint32_t>> form_fields_panel_ui(
    const ThemePalette&, const engine::Session&, const std::vector<forms::FormField>&, bool,
    DocumentTab&, std::optional<NavRequest>&, std::optional<engine::DocumentEdit>&) {
    return std::nullopt;
}

std::optional<AccessibilityRequest> show_accessibility_panel(const ThemePalette&,
                                                             AccessibilityReport&, DocumentId) {
    return std::nullopt;
}

}  // namespace ts::ui
