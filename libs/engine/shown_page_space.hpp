#pragma once
// From a page as it is shown (origin at the top-left corner of the visible
// box after rotation, y downward, in points) to the page's user space.
#include <array>

#include "inspect/summary.hpp"
#include "render/page_text.hpp"

namespace ts::engine {

using UserBox = std::array<double, 4>;  // left, bottom, right, top

// One shown point in user space.
std::array<double, 2> page_point_to_user(const inspect::SummaryPage& page, double x, double y);

// The box spanned by two shown corners, in user space, lower-left first; a
// coordinate that is not a number gives way to the other corner's.
UserBox shown_box_to_user(const inspect::SummaryPage& page, double x0, double y0, double x1,
                          double y1);

// A text run's box in user space.
UserBox text_run_box(const render::TextRun& run, const inspect::SummaryPage& page);

}  // namespace ts::engine
