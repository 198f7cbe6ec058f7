#pragma once
// The large button of the tools pane (an icon and a label across the full
// width) and the thin line between its groups.
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// 34 points high across the available width. A planned button shows the
// tooltip "Planned" and never reports a click, nor does one drawn disabled;
// `drop_down` adds a chevron after the label.
Response toolbar_button(const ThemePalette& palette, std::string_view icon, std::string_view label,
                        bool planned, bool drop_down);

// 6 points of space, a 1-point line across the width, 6 points of space.
void toolbar_separator(const ThemePalette& palette);

}  // namespace ts::ui
