#include "ui/panels/inspector_tabs.hpp"

namespace ts::ui {

std::optional<std::pair<std::string, std::uint32_t>> form_fields_panel_ui(
    const ThemePalette&, const engine::Session&, const std::vector<forms::FormField>&, bool,
    DocumentTab&, std::optional<NavRequest>&, std::optional<engine::DocumentEdit>&) {
    return std::nullopt;
}

}  // namespace ts::ui
