#pragma once
// The round plus marker between pages of the page-organising view.
#include <imgui.h>

#include <cstdint>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// The marker's 22 x 22 area centred on `centre`, limited to the window's
// clip rectangle, under the id ("org-gap", gap). True when clicked.
bool organize_gap_button(std::uint64_t gap, ImVec2 centre, float line_height,
                         std::string_view tooltip, const ThemePalette& palette);

}  // namespace ts::ui
