#pragma once
// Zooming about a point, and turning a tab's pending requests (scroll
// request, in-page position, zoom anchor, keyed scrolling) into the scroll
// offset of the next frame.
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Sets the zoom (clamped) and custom mode so that the page point under the
// screen point stays there on the next frame; nothing when an argument is
// not finite.
void set_zoom_at(ViewState& view, float zoom, ViewPoint point);

// Sets the zoom (1.0 = 100 %) about the centre of the visible area; the
// zoom it replaces does not matter, so "150 %" is 150 % from any zoom.
void zoom_at_center(ViewState& view, float zoom);

// Zooms so that the screen rectangle fills the visible area and sets its
// centre in the middle of it; nothing for an empty rectangle or area.
void zoom_to_area(ViewState& view, ViewRect area);

// The scroll offset (content point at the view's top-left corner) that
// carries out the tab's requests on `layout`, kept inside the content; the
// requests carried out are cleared. Requests for pages not laid out are
// dropped.
ViewPoint resolve_view_requests(ViewState& view, const PageLayout& layout, ViewPoint scroll);

}  // namespace ts::ui
