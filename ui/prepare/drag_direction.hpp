#pragma once
// Which way a move on the screen goes on the page itself, for the tools
// that move page objects by steps rather than by the pointer.
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// The unit vector on the unrotated page (x to the right, y downward) of a
// screen displacement starting at `point` on the painted page; (0, 0) for
// no displacement.
ViewPoint drag_direction_in_page(const PageGeometry& page, ViewPoint point, ViewPoint displacement);

}  // namespace ts::ui
