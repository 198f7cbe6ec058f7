#pragma once
// The scrolled page area of the document view: lays the tab's pages out for
// the space it gets, carries out the tab's scroll request, in-page position,
// zoom anchor and keyed scrolling, zooms with Ctrl+wheel, paints the pages
// with the stand-in painter, and picks the current page.
#include <span>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/standin_painter.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr float kWheelZoomStep = 1.1f;  // zoom factor per wheel notch with Ctrl

struct PageViewFrame {
    PageLayout layout;
    StandinPaintResult painted;
    ViewPoint scroll;  // the page area's scroll offset after drawing
};

// Draws the area "page-view-scope" over the rest of the current window.
// `frame` keeps its storage from one frame to the next.
void page_view_area(ViewState& view, const PageCaches& caches, std::span<const PageInfo> pages,
                    PageViewFrame& frame);

// The page with the most height on screen (the earlier one unless another
// shows more than half a point more), or the current page when none shows.
std::uint64_t most_visible_page(std::span<const PageScreenRect> visible, const ViewRect& view_rect,
                                std::uint64_t current_page);

}  // namespace ts::ui
