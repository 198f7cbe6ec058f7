/*
 * Frame models the drawing of a tab: layout, then requests, then the screen rectangles that the
 * next zoom measures against. The zoom tests that check positions note which page point lies under
 * a screen point, zoom, draw again and expect that point in its place to within 0.5. The last test
 * calls resolve_view_requests directly, with chosen scroll values on one layout.
 */
#include "ui/canvas/view_requests.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::page_of;

// A tab drawn at `scroll`: the page area's screen rectangle and the pages on it.
struct Frame {
    ViewState view;
    std::vector<PageInfo> pages;
    PageLayout layout;
    ViewPoint scroll;

    // Turns content coordinates into screen coordinates. With the view's corner at (100, 50) and a
    // scroll of (0, 2000), content y 2100 appears at screen y 150.
    ViewRect screen_rect(std::uint64_t page) const {
        const ViewRect& r = layout.page_rects[page];
        const ViewPoint o{view.visible_rect.min_x - scroll.x, view.visible_rect.min_y - scroll.y};
        return {r.min_x + o.x, r.min_y + o.y, r.max_x + o.x, r.max_y + o.y};
    }

    // The order matters: the requests need the new layout, and the screen rectangles need the
    // scroll that comes out of the requests. The zoom is copied back from the layout, so the view
    // holds the value the pages were really laid out with.
    void draw() {
        layout = layout_pages(view, pages);
        view.zoom = layout.zoom;
        scroll = resolve_view_requests(view, layout, scroll);
        view.page_screen_rects.clear();
        for (std::uint64_t p : layout.page_order) {
            const ViewRect r = screen_rect(p);
            // Only the vertical extent is tested, so a page scrolled off to the side is still
            // listed.
            if (r.max_y >= view.visible_rect.min_y && r.min_y <= view.visible_rect.max_y)
                view.page_screen_rects.push_back({p, r});
        }
    }
};

// The view's corner is away from the origin, so a mix-up of screen coordinates and offsets within
// the view changes the results. The visible rectangle has the same 800 by 600 size as the
// viewport.
Frame frame_of(std::vector<PageInfo> pages, bool two_up, float zoom) {
    Frame f;
    f.pages = std::move(pages);
    f.view = new_view_state(f.pages, {zoom, ZoomMode::Custom, two_up, true});
    f.view.viewport_size = {800, 600};
    f.view.visible_rect = {100, 50, 900, 650};
    return f;
}

// The page and page point (in page points from the laid-out corner) under a
// screen point.
struct PagePoint {
    std::uint64_t page;
    float x, y;
};

// Picks the nearest page as set_zoom_at does, the first one on a tie, and divides by the scale so
// that the result can be compared across zooms. At least one page must be on the screen, since the
// pointer is used unchecked.
PagePoint page_point_at(const Frame& f, ViewPoint p) {
    const PageScreenRect* best = nullptr;
    for (const PageScreenRect& r : f.view.page_screen_rects)
        if (!best || distance_squared(r.rect, p) < distance_squared(best->rect, p)) best = &r;
    const float scale = f.layout.zoom * kViewPointsPerPagePoint;
    return {best->page, (p.x - best->rect.min_x) / scale, (p.y - best->rect.min_y) / scale};
}

TEST(SetZoomAt, KeepsThePagePointUnderThePointer) {
    std::vector<PageInfo> mixed;
    for (int i = 0; i < 40; ++i)
        mixed.push_back(i % 3 == 0 ? page_of(800, 600) : page_of(600, 800));
    struct Case {
        bool two_up;
        float from, to;
        ViewPoint pointer;
    } cases[] = {
        {false, 1.0f, 2.0f, {500, 350}}, {false, 2.0f, 1.25f, {150, 600}},
        {false, 1.5f, 4.0f, {880, 60}},  {true, 1.0f, 3.0f, {300, 200}},
        {true, 3.0f, 1.1f, {700, 640}},  {false, 1.0f, 1.0001f, {420, 420}},
        {true, 1.2f, 64.0f, {512, 384}},  // the pointer between two pages of a spread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "two_up=" << c.two_up << " " << c.from << "→" << c.to);
        Frame f = frame_of(mixed, c.two_up, c.from);
        f.draw();
        // Well inside the content on both axes, so that no edge stops the view.
        f.scroll = {(f.layout.content_size.width - 800) / 2, 9000};
        // The first draw supplied the content size for the scroll above; this one bounds that
        // scroll and refreshes the screen rectangles, which set_zoom_at reads.
        f.draw();
        const PagePoint before = page_point_at(f, c.pointer);

        set_zoom_at(f.view, c.to, c.pointer);
        EXPECT_EQ(f.view.zoom_mode, ZoomMode::Custom);
        f.draw();
        EXPECT_FLOAT_EQ(f.layout.zoom, c.to);
        const float scale = c.to * kViewPointsPerPagePoint;
        const ViewRect r = f.screen_rect(before.page);
        // Reverses page_point_at at the new scale: the page's new corner plus the scaled page
        // point must land on the pointer again.
        EXPECT_NEAR(r.min_x + before.x * scale, c.pointer.x, 0.5f);
        EXPECT_NEAR(r.min_y + before.y * scale, c.pointer.y, 0.5f);
        EXPECT_FALSE(f.view.zoom_anchor);
    }
}

TEST(SetZoomAt, IgnoresNonFiniteArgumentsAndUnchangedZoom) {
    Frame f = frame_of(testing::pages_of(5), false, 1.0f);
    f.draw();
    // The first four rows each hold a value that is not finite. The last is finite throughout and
    // is ignored because zoom 1 in custom mode is already set.
    for (auto [zoom, x, y] : {std::tuple{NAN, 1.0f, 1.0f},
                              {2.0f, NAN, 1.0f},
                              {2.0f, 1.0f, INFINITY},
                              {INFINITY, 1.0f, 1.0f},
                              {1.0f, 300.0f, 300.0f}}) {
        set_zoom_at(f.view, zoom, {x, y});
        EXPECT_EQ(f.view.zoom, 1.0f);
        EXPECT_FALSE(f.view.zoom_anchor);
    }
    // A fit mode is left for custom even at the same factor.
    f.view.zoom_mode = ZoomMode::FitWidth;
    set_zoom_at(f.view, 1.0f, {300, 300});
    EXPECT_EQ(f.view.zoom_mode, ZoomMode::Custom);
    EXPECT_TRUE(f.view.zoom_anchor);
    set_zoom_at(f.view, 0.001f, {300, 300});
    EXPECT_EQ(f.view.zoom, kMinZoom);
}

TEST(SetZoomAt, WithoutLaidOutPagesScrollsToTheCurrentPage) {
    ViewState view = new_view_state(testing::pages_of(5), {});
    view.current_page = 3;
    // Nothing has been drawn, so there are no screen rectangles to anchor to and the scroll
    // request takes the anchor's place.
    set_zoom_at(view, 2.0f, {10, 10});
    EXPECT_EQ(view.zoom, 2.0f);
    EXPECT_EQ(view.scroll_request, (ScrollRequest{3, 0.0f}));
    EXPECT_FALSE(view.zoom_anchor);
}

TEST(ZoomAtCenter, AnchorsAtTheVisibleCentre) {
    Frame f = frame_of(testing::pages_of(5), false, 1.0f);
    f.draw();
    zoom_at_center(f.view, 1.5f);
    EXPECT_FLOAT_EQ(f.view.zoom, 1.5f);
    ASSERT_TRUE(f.view.zoom_anchor);
    // The offset is counted from the view's corner, not from the screen's: centre (500, 350) less
    // corner (100, 50).
    EXPECT_EQ(f.view.zoom_anchor->offset, (ViewPoint{400, 300}));
    // It sets the zoom rather than multiplying: twice 150 % stays 150 %,
    // also from another zoom.
    zoom_at_center(f.view, 1.5f);
    EXPECT_FLOAT_EQ(f.view.zoom, 1.5f);
    f.view.zoom = 2.0f;
    zoom_at_center(f.view, 1.5f);
    EXPECT_FLOAT_EQ(f.view.zoom, 1.5f);
}

TEST(ZoomToArea, TheAreaFillsTheViewAroundItsCentre) {
    // The smaller ratio is taken so that the area fits on both axes. In the 800 by 600 view, 200
    // by 100 gives min(4, 6) = 4, and 60 by 300 gives min(13.3, 2) = 2.
    struct Case {
        ViewRect area;
        float zoom;  // 1 × the visible area over the area's larger side
    } cases[] = {
        {{300, 200, 500, 300}, 4.0f},  // wider than the view's shape: width decides
        {{400, 100, 460, 400}, 2.0f},  // taller: height decides
    };
    for (const Case& c : cases) {
        Frame f = frame_of(testing::pages_of(10), false, 1.0f);
        f.draw();
        f.scroll = {0, 2000};
        f.draw();
        // Must be read before the zoom and the next draw, which replace the rectangles it is
        // worked out from.
        const PagePoint centre = page_point_at(f, c.area.centre());
        zoom_to_area(f.view, c.area);
        f.draw();
        EXPECT_FLOAT_EQ(f.layout.zoom, c.zoom);
        const float scale = c.zoom * kViewPointsPerPagePoint;
        const ViewRect r = f.screen_rect(centre.page);
        EXPECT_NEAR(r.min_x + centre.x * scale, f.view.visible_rect.centre().x, 0.5f);
        EXPECT_NEAR(r.min_y + centre.y * scale, f.view.visible_rect.centre().y, 0.5f);
    }
    Frame f = frame_of(testing::pages_of(3), false, 1.0f);
    f.draw();
    zoom_to_area(f.view, {300, 300, 300, 400});  // no width
    EXPECT_EQ(f.view.zoom, 1.0f);
    EXPECT_FALSE(f.view.zoom_anchor);
}

TEST(ResolveViewRequests, ScrollRequestsPositionsAndBounds) {
    Frame f = frame_of(testing::pages_of(10), false, 1.0f);
    f.draw();
    // This refers into f.layout, and a further draw would replace that layout, so the checks below
    // call resolve_view_requests themselves.
    const ViewRect& page4 = f.layout.page_rects[4];

    f.view.scroll_request = ScrollRequest{4, 0.5f};
    ViewPoint s = resolve_view_requests(f.view, f.layout, {0, 0});
    EXPECT_FLOAT_EQ(s.y, page4.min_y + page4.height() / 2);
    EXPECT_FALSE(f.view.scroll_request);

    // The top of a page comes with a gap above it, so its edge shows.
    f.view.scroll_request = ScrollRequest{4, 0.0f};
    EXPECT_FLOAT_EQ(resolve_view_requests(f.view, f.layout, {0, 0}).y, page4.min_y - kPageGap);

    // A position overrides the axes it names, at its offset.
    f.view.scroll_request = ScrollRequest{4, 0.0f};
    f.view.pending_position = PagePosition{4, std::nullopt, 0.25f, {70, 100}};
    // The missing x leaves the incoming 5 alone. The y replaces what the scroll request gave
    // instead of adding to it, so no page gap shows up in the expected value.
    s = resolve_view_requests(f.view, f.layout, {5, 0});
    EXPECT_FLOAT_EQ(s.y, page4.min_y + page4.height() / 4 - 100);
    EXPECT_FLOAT_EQ(s.x, 5);
    EXPECT_FALSE(f.view.pending_position);

    // Kept within the content; keyed scrolling adds; unknown pages drop out.
    f.view.scroll_request = ScrollRequest{9, 1.0f};
    // The bottom of the last page would put the view past the end, so the result is the largest
    // scroll allowed, the content height less the viewport's 600.
    s = resolve_view_requests(f.view, f.layout, {0, 0});
    EXPECT_FLOAT_EQ(s.y, f.layout.content_size.height - 600);
    f.view.pending_scroll_y = 40;
    EXPECT_FLOAT_EQ(resolve_view_requests(f.view, f.layout, {0, 100}).y, 140);
    EXPECT_EQ(f.view.pending_scroll_y, 0);
    f.view.scroll_request = ScrollRequest{99, 0.0f};
    EXPECT_FLOAT_EQ(resolve_view_requests(f.view, f.layout, {0, 100}).y, 100);
    EXPECT_FALSE(f.view.scroll_request);
    // A keyed amount that is not finite counts as 0 and leaves the scroll at 100.
    f.view.pending_scroll_y = NAN;
    EXPECT_FLOAT_EQ(resolve_view_requests(f.view, f.layout, {0, 100}).y, 100);
}

}  // namespace
}  // namespace ts::ui
