/*
 * Checks the layout against rows written out by hand and against geometric rules, not stored
 * coordinates. One large test runs each mix of arrangement, scrolling mode, view rotation and zoom
 * mode over the same five pages. Smaller ones cover damaged sizes, an empty document, a current
 * page past the end and the start of spreads. The last test spoils a stored layout on purpose and
 * watches whether the next call replaces it.
 */
#include "ui/canvas/page_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::page_of;

// One way of cutting five pages into rows, with the expected result spelled out so that the test
// doesn't repeat the layout's own arithmetic.
struct Arrangement {
    const char* name;
    bool two_up;
    bool cover;
    // Rows of the five-page document, and the row shown alone on page 3.
    std::vector<std::vector<std::uint64_t>> rows;
    // The whole row expected when not continuous; in spreads it also holds the neighbour, such as
    // {2, 3} or {3, 4}.
    std::vector<std::uint64_t> row_of_page_3;
};

const Arrangement kArrangements[] = {
    {"single", false, false, {{0}, {1}, {2}, {3}, {4}}, {3}},
    {"two-up", true, false, {{0, 1}, {2, 3}, {4}}, {2, 3}},
    {"cover", true, true, {{0}, {1, 2}, {3, 4}}, {3, 4}},
};

// Shapes differ on purpose: spreads then hold pages of unequal height, and one row limits the fit
// while others have room left. The third page also has a rotation of its own.
std::vector<PageInfo> mixed_pages() {
    return {page_of(600, 800), page_of(800, 600), page_of(600, 800, 90), page_of(400, 400),
            page_of(600, 800)};
}

// Groups laid-out pages into rows by their vertical centre.
std::vector<std::vector<std::uint64_t>> rows_of(const PageLayout& layout) {
    // Works because pages of a row are centred on one line. The key is the exact float, so pages
    // share a row only when their centres come out identical. The map's order returns the rows
    // from top to bottom, and each row keeps its layout order.
    std::map<float, std::vector<std::uint64_t>> by_centre;
    for (std::uint64_t p : layout.page_order)
        by_centre[layout.page_rects[p].centre().y].push_back(p);
    std::vector<std::vector<std::uint64_t>> rows;
    for (auto& [y, row] : by_centre) rows.push_back(row);
    return rows;
}

TEST(PageLayout, RowsRotationsAndFitModes) {
    const auto pages = mixed_pages();
    const ViewSize viewport{900, 700};
    for (const Arrangement& a : kArrangements)
        for (bool continuous : {true, false})
            for (std::uint16_t rotation : {0, 90, 180, 270})
                for (ZoomMode mode : {ZoomMode::FitWidth, ZoomMode::FitPage, ZoomMode::FitHeight,
                                      ZoomMode::Custom}) {
                    SCOPED_TRACE(::testing::Message()
                                 << a.name << " continuous=" << continuous
                                 << " rotation=" << rotation << " mode=" << int(mode));
                    ViewState view = new_view_state(pages, {1.5f, mode, a.two_up, continuous});
                    view.cover_page = a.cover;
                    view.view_rotation = rotation;
                    view.viewport_size = viewport;
                    // Decides the shown row only when not continuous; in continuous mode all five
                    // pages are expected whatever the current page is.
                    view.current_page = 3;
                    const PageLayout layout = layout_pages(view, pages);

                    const auto rows = rows_of(layout);
                    const std::vector<std::vector<std::uint64_t>> shown{a.row_of_page_3};
                    EXPECT_EQ(rows, continuous ? a.rows : shown);

                    const float scale = layout.zoom * kViewPointsPerPagePoint;
                    // The fit modes are given 1.5 as well, but there the fit replaces it, so only
                    // the custom mode can check the value.
                    if (mode == ZoomMode::Custom) {
                        EXPECT_FLOAT_EQ(layout.zoom, 1.5f);
                    }
                    // Widths and heights gathered here are already scaled, and gaps are added
                    // unscaled, as in the layout itself.
                    float widest = 0, tallest = 0, bottom = 0;
                    for (const auto& row : rows) {
                        float row_w = 0, row_h = 0;
                        for (std::size_t i = 0; i < row.size(); ++i) {
                            const ViewRect& r = layout.page_rects[row[i]];
                            // Only the view rotation swaps the sides here, since a page's width
                            // and height already include its own rotation.
                            const bool sideways = rotation % 180 == 90;
                            const PageInfo& page = pages[row[i]];
                            EXPECT_NEAR(r.width(), (sideways ? page.height : page.width) * scale,
                                        0.01f);
                            EXPECT_NEAR(r.height(), (sideways ? page.width : page.height) * scale,
                                        0.01f);
                            if (i > 0) {
                                EXPECT_NEAR(r.min_x - layout.page_rects[row[i - 1]].max_x, kPageGap,
                                            0.01f);
                            }
                            row_w += r.width() + (i > 0 ? kPageGap : 0);
                            row_h = std::max(row_h, r.height());
                            EXPECT_GE(r.min_y, bottom) << "rows overlap";
                        }
                        // Equal space on both sides means the left edge and the right edge add up
                        // to the content width: a row from 150 to 750 in content 900 wide gives
                        // 900.
                        const ViewRect& first = layout.page_rects[row.front()];
                        const ViewRect& last = layout.page_rects[row.back()];
                        // Centred in the content.
                        EXPECT_NEAR(first.min_x + last.max_x, layout.content_size.width, 0.01f);
                        widest = std::max(widest, row_w);
                        tallest = std::max(tallest, row_h);
                        // Raised only after the whole row is checked, otherwise the second page of
                        // a spread would be compared with the first. The added gap makes the next
                        // row prove its distance as well.
                        for (std::uint64_t p : row)
                            bottom = std::max(bottom, layout.page_rects[p].max_y + kPageGap);
                    }
                    // The gap counted after the last row is taken off again, leaving just the
                    // bottom margin.
                    EXPECT_NEAR(layout.content_size.height, bottom - kPageGap + kLayoutMargin,
                                0.01f);
                    EXPECT_GE(layout.content_size.width, viewport.width);
                    EXPECT_GE(layout.content_size.width, widest + 2 * kLayoutMargin - 0.01f);

                    // A fit mode makes the largest row fill the viewport.
                    const float fill_w = widest + 2 * kLayoutMargin;
                    // Tallest is the height of one row, not of the stack: a height fit concerns a
                    // single row, and continuous content may be far taller than the viewport.
                    const float fill_h = tallest + 2 * kLayoutMargin;
                    if (mode == ZoomMode::FitWidth) {
                        EXPECT_NEAR(fill_w, viewport.width, 0.05f);
                    }
                    if (mode == ZoomMode::FitHeight) {
                        EXPECT_NEAR(fill_h, viewport.height, 0.05f);
                    }
                    // Which side limits the fit depends on the arrangement and rotation, so
                    // neither may overflow and at least one must touch.
                    if (mode == ZoomMode::FitPage) {
                        EXPECT_LE(fill_w, viewport.width + 0.05f);
                        EXPECT_LE(fill_h, viewport.height + 0.05f);
                        EXPECT_TRUE(std::fabs(fill_w - viewport.width) < 0.05f ||
                                    std::fabs(fill_h - viewport.height) < 0.05f);
                    }
                    // Runs over all pages, not just the shown ones, so that pages left out are
                    // checked to give null.
                    for (std::uint64_t p = 0; p < pages.size(); ++p) {
                        const bool laid =
                            std::find(layout.page_order.begin(), layout.page_order.end(), p) !=
                            layout.page_order.end();
                        EXPECT_EQ(laid_out_rect(layout, p) != nullptr, laid) << p;
                    }
                }
}

TEST(PageLayout, DamagedSizesAndViewportsStayUsable) {
    // Covers zero, NaN, infinite and negative sides, each of which should be laid out as one
    // point.
    std::vector<PageInfo> pages = {page_of(0, 0), page_of(NAN, 500), page_of(INFINITY, -3)};
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::FitPage, false, true});
    // Both sides count as 0, so after the margins the room is -32 and the raw fit is negative; the
    // zoom must still not fall below kMinZoom.
    view.viewport_size = {NAN, -5};
    const PageLayout layout = layout_pages(view, pages);
    EXPECT_TRUE(std::isfinite(layout.zoom));
    EXPECT_GE(layout.zoom, kMinZoom);
    for (const ViewRect& r : layout.page_rects) {
        EXPECT_TRUE(std::isfinite(r.min_x) && std::isfinite(r.max_y));
        EXPECT_GT(r.width(), 0);  // a page under one point counts as one point
    }
    EXPECT_TRUE(std::isfinite(layout.content_size.width) &&
                std::isfinite(layout.content_size.height));
}

TEST(PageLayout, EmptyDocumentAndPageBeyondTheEnd) {
    ViewState view = new_view_state({}, {});
    const PageLayout empty = layout_pages(view, {});
    EXPECT_TRUE(empty.page_order.empty());
    // Without pages no margins are added, so the content is exactly the viewport.
    EXPECT_EQ(empty.content_size, view.viewport_size);

    const auto pages = testing::pages_of(3);
    view = new_view_state(pages, {1.0f, ZoomMode::Custom, false, false});
    view.current_page = 99;  // the document lost pages
    // Page 99 of three is brought back to index 2, and that page is shown alone.
    EXPECT_EQ(layout_pages(view, pages).page_order, std::vector<std::uint64_t>{2});
}

TEST(PageLayout, RowStartFollowsSpreads) {
    ViewState view;
    EXPECT_EQ(row_start(view, 5), 5u);
    view.two_up = true;
    EXPECT_EQ(row_start(view, 5), 4u);
    EXPECT_EQ(row_start(view, 4), 4u);
    view.cover_page = true;
    EXPECT_EQ(row_start(view, 0), 0u);
    // With the cover alone, spreads start on odd pages: 1 begins {1, 2}, and 4 moves from starting
    // its own row to the second place of {3, 4}.
    EXPECT_EQ(row_start(view, 1), 1u);
    EXPECT_EQ(row_start(view, 4), 3u);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

// A layout is made again exactly when something it is made from changed.
TEST(PageLayout, LaysOutAgainOnlyWhenItsSourceChanged) {
    auto pages = mixed_pages();
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::Custom, false, true});
    view.viewport_size = {900, 700};
    PageLayout layout;
    layout_pages(view, pages, layout);
    // A copy, because the layout below is rewritten in place; the final check compares against it.
    const PageLayout first = layout;

    // Marks the stored layout so that a new layout shows.
    auto mark = [&] { layout.page_rects[0].min_x = -12345; };
    mark();
    layout_pages(view, pages, layout);
    EXPECT_EQ(layout.page_rects[0].min_x, -12345) << "nothing changed";
    // Labels are not among the recorded facts, so the spoiled value must survive this call too.
    pages[0].label = "i";
    layout_pages(view, pages, layout);
    EXPECT_EQ(layout.page_rects[0].min_x, -12345) << "a label is not laid out";

    // The changes build on one another and their order matters: the current page only counts after
    // continuous has been turned off one step before.
    const std::vector<std::function<void()>> changes = {
        [&] { pages[4].height = 900; },
        [&] { pages.pop_back(); },
        [&] { view.zoom = 2; },
        [&] { view.view_rotation = 90; },
        [&] { view.viewport_size.width = 1000; },
        [&] { view.two_up = true; },
        [&] { view.continuous = false; },
        [&] { view.current_page = 2; },  // matters once not continuous
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Spoils the output but not the recorded source, so the mark goes away only if the change
        // itself is noticed.
        mark();
        changes[i]();
        layout_pages(view, pages, layout);
        EXPECT_NE(layout.page_rects[0].min_x, -12345);
        // A fresh layout is the reference, which shows that reused storage leaves nothing behind,
        // for example after a page was removed.
        EXPECT_EQ(layout.page_rects, layout_pages(view, pages).page_rects);
    }
    EXPECT_NE(layout.page_rects, first.page_rects);
}

}  // namespace
}  // namespace ts::ui
