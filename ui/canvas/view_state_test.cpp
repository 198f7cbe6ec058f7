/*
 * Checks how a new view is built from page sizes and default settings, and what page heights, zoom
 * factors and an empty page list outside the normal range turn into.
 */
#include "ui/canvas/view_state.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

TEST(NewViewState, StartsOnTheFirstPageWithTheDefaults) {
    const std::vector<PageInfo> pages = {testing::page_of(600, 800), testing::page_of(10, 0.2f),
                                         testing::page_of(10, NAN)};
    // The four settings are the zoom, the zoom mode, two-up and continuous, in that order, as the
    // checks below show.
    const ViewState view = new_view_state(pages, {2.5f, ZoomMode::FitPage, true, false});
    EXPECT_EQ(view.page_count, 3u);
    EXPECT_EQ(view.page_heights, (std::vector<float>{800, 1, 1}));  // under a point counts as one
    EXPECT_EQ(view.zoom, 2.5f);
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitPage);
    EXPECT_TRUE(view.two_up);
    EXPECT_FALSE(view.continuous);
    EXPECT_FALSE(view.cover_page);
    EXPECT_EQ(view.view_rotation, 0);
    EXPECT_EQ(view.viewport_size, (ViewSize{800, 600}));
    EXPECT_FALSE(view.scroll_request || view.find || view.text_selection);

    // NaN falls back to 1, 500 is cut to the largest zoom, and an empty document still has 0 as
    // its last page.
    EXPECT_EQ(new_view_state(pages, {NAN, ZoomMode::Custom, false, true}).zoom, 1.0f);
    EXPECT_EQ(new_view_state(pages, {500, ZoomMode::Custom, false, true}).zoom, kMaxZoom);
    EXPECT_EQ(last_page(new_view_state({}, {})), 0u);
}

}  // namespace
}  // namespace ts::ui
