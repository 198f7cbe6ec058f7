#pragma once
// The scrolled page area of the document view: lays the tab's pages out for
// the space it gets, carries out the tab's scroll request, in-page position,
// zoom anchor, keyed and wheel scrolling, drags by hand (Hand tool, middle
// button), zooms with Ctrl+wheel, and paints the pages.
#include <span>

#include "ui/canvas/hand_pan.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

struct PageViewFrame {
    PageLayout layout;
    PagePaintResult painted;
    PageAreaState area;
    ViewPoint scroll;  // the page area's scroll offset after drawing
    HandPan hand_pan;
};

// Draws the area "page-view-scope" over the rest of the current window.
// `frame` keeps its storage from one frame to the next; `tools` is what the
// page overlays read; `steps` what the tools do on each page.
void page_view_area(ViewState& view, PageCaches& caches, std::span<const PageInfo> pages,
                    PageViewFrame& frame, const PageToolInputs& tools = {},
                    AreaToolInputs* area_tools = nullptr,
                    CommentLayerInputs* comment_layer = nullptr, PageStepTable steps = {});

}  // namespace ts::ui
