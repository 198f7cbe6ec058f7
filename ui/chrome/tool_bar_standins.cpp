/*
 * Answers each call with an empty optional and touches neither argument.
 */
#include "ui/chrome/tool_bar_standins.hpp"

namespace ts::ui {

std::optional<std::string_view> fill_sign_rail_ui(App&, const ThemePalette&) {
    return std::nullopt;
}

}  // namespace ts::ui
