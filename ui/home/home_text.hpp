#pragma once
// Texts of the Home page: painted labels that a logging frame also reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// Paints one line at the cursor (in display order) and logs it.
void home_label(std::string_view text, FontId font, Color32 color);

}  // namespace ts::ui
