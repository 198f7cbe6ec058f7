#pragma once
// A one-line label of the Combine view in a face and colour, drawn as an
// ImGui text so that it wraps, measures and logs like one.
#include <string_view>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

void combine_label(std::string_view text, FontId font, Color32 color, float wrap_width = -1.0f);
float combine_label_width(std::string_view text, FontId font);

}  // namespace ts::ui
