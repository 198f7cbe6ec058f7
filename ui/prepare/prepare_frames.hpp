#pragma once
// Prepare Form over each painted page: a frame on every widget with its
// field's name, the primary widget's outer frame and corner handles, the
// primary where a move or resize will leave it, and the rectangle of a new
// field or rubber band being dragged.
#include <string_view>

#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

inline constexpr std::size_t kPlateTextLimit = 160;  // characters measured on a name plate

// The name a widget's plate shows: the part of the full name after its
// last ".", at most 160 characters.
std::string_view name_plate_text(std::string_view full_name);

// The plate's text size at a scale of `scale` screen points per page point.
float name_plate_font_size(float scale);

// The page step; paints nothing outside Prepare Form mode.
void prepare_form_frames(PageStepContext& step);

}  // namespace ts::ui
