/*
 * Zooming takes effect in two steps, with ViewState carrying the data between them. set_zoom_at,
 * which the other two zoom functions also go through, changes the zoom at once but can measure
 * only against the page rectangles of the last frame, so it stores an anchor. After the pages have
 * been laid out at the new zoom, resolve_view_requests turns that anchor and the other waiting
 * requests into a single scroll offset and clears them.
 */
#include "ui/canvas/view_requests.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

// The scroll that puts the page point at fractions `position` of the laid-out
// rectangle at the position's offset from the view's corner.
void place(const PagePosition& position, const ViewRect& rect, ViewPoint& scroll) {
    if (position.x) scroll.x = rect.min_x + *position.x * rect.width() - position.offset.x;
    if (position.y) scroll.y = rect.min_y + *position.y * rect.height() - position.offset.y;
}

// The lower bound of 0 on the limit keeps the clamp's range in order when the content is smaller
// than the view: content 500 in a viewport of 800 gives limit 0, hence scroll 0.
float keep_within(float v, float content, float viewport) {
    const float limit = std::fmax(content - viewport, 0.0f);
    return std::isfinite(v) ? std::clamp(v, 0.0f, limit) : 0.0f;
}

}  // namespace

void set_zoom_at(ViewState& view, float zoom, ViewPoint point) {
    if (!std::isfinite(zoom) || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const float clamped = *clamp_zoom(zoom);
    if (clamped == view.zoom && view.zoom_mode == ZoomMode::Custom) return;
    view.zoom = clamped;
    view.zoom_mode = ZoomMode::Custom;

    const PageScreenRect* nearest = nullptr;
    float best = 0;
    for (const PageScreenRect& r : view.page_screen_rects) {
        const float d = distance_squared(r.rect, point);
        if (!nearest || d < best) {
            nearest = &r;
            best = d;
        }
    }
    if (!nearest) {
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
        return;
    }
    const ViewRect& r = nearest->rect;
    // A point beside the page gives a fraction outside 0..1, which is kept: on a page from x 100
    // to 300, x 320 gives 1.1, and place() carries it on past the edge. The 0.001 floor avoids
    // dividing by a zero side.
    const float fx = (point.x - r.min_x) / std::fmax(r.width(), 0.001f);
    const float fy = (point.y - r.min_y) / std::fmax(r.height(), 0.001f);
    const ViewPoint offset{finite_or(point.x - view.visible_rect.min_x, 0.0f),
                           finite_or(point.y - view.visible_rect.min_y, 0.0f)};
    if (!std::isfinite(fx) || !std::isfinite(fy)) return;
    view.zoom_anchor = PagePosition{nearest->page, fx, fy, offset};
}

void zoom_at_center(ViewState& view, float zoom) {
    const ViewRect& r = view.visible_rect;
    const ViewPoint anchor = r.width() > 0 && r.height() > 0 ? r.centre() : ViewPoint{};
    set_zoom_at(view, zoom, anchor);
}

void zoom_to_area(ViewState& view, ViewRect area) {
    const ViewRect& visible = view.visible_rect;
    if (!(area.width() > 0 && area.height() > 0 && visible.width() > 0 && visible.height() > 0))
        return;
    const float factor =
        std::fmin(visible.width() / area.width(), visible.height() / area.height());
    set_zoom_at(view, view.zoom * factor, area.centre());
    // set_zoom_at holds the area's centre where it was on the screen; replacing the offset with
    // half the view's size moves it to the middle.
    if (view.zoom_anchor) view.zoom_anchor->offset = {visible.width() / 2, visible.height() / 2};
}

ViewPoint resolve_view_requests(ViewState& view, const PageLayout& layout, ViewPoint scroll) {
    if (view.scroll_to) {
        scroll = {finite_or(view.scroll_to->x, scroll.x), finite_or(view.scroll_to->y, scroll.y)};
        view.scroll_to.reset();
    }
    if (view.scroll_request) {
        if (const ViewRect* r = laid_out_rect(layout, view.scroll_request->page)) {
            const float f = std::clamp(finite_or(view.scroll_request->fraction, 0.0f), 0.0f, 1.0f);
            scroll.y = r->min_y + f * r->height();
            // A jump to a page's top leaves its top edge in sight, a gap
            // below the bars above the view.
            if (f == 0.0f) scroll.y -= kPageGap;
        }
        view.scroll_request.reset();
    }
    // Order decides which request wins. place() assigns rather than adds, so a position overrides
    // the scroll set above on the axes it names, and the zoom anchor overrides both. Keyed
    // scrolling is then added to the result.
    for (auto* request : {&view.pending_position, &view.zoom_anchor}) {
        if (!*request) continue;
        if (const ViewRect* r = laid_out_rect(layout, (*request)->page))
            place(**request, *r, scroll);
        request->reset();
    }
    scroll.y += finite_or(view.pending_scroll_y, 0.0f);
    view.pending_scroll_y = 0;
    const ViewSize viewport = view.viewport_size;
    return {keep_within(scroll.x, layout.content_size.width, viewport.width),
            keep_within(scroll.y, layout.content_size.height, viewport.height)};
}

}  // namespace ts::ui
