/*
 * Checks what go_to_destination leaves in the view: the page, the pending position, the zoom and
 * the zoom mode. The views start with an 800 × 600 viewport in fit-width mode. Several tests send
 * one destination after another through the same view, so later expectations build on the state
 * left by earlier calls and the order of the calls matters.
 */
#include "ui/canvas/destination.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::page_of;

ViewState view_for(const std::vector<PageInfo>& pages) {
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::FitWidth, false, true});
    view.viewport_size = {800, 600};
    return view;
}

TEST(GoToDestination, TopAloneGivesOneFractionTurnedWithThePage) {
    const std::vector<PageInfo> pages = {page_of(600, 800), page_of(600, 800, 90)};
    ViewState view = view_for(pages);
    go_to_destination(view, 0, DestXyz{std::nullopt, 600.0f, std::nullopt}, pages);
    ASSERT_TRUE(view.pending_position);
    EXPECT_FALSE(view.pending_position->x);
    EXPECT_FLOAT_EQ(*view.pending_position->y, 0.25f);
    EXPECT_EQ(view.pending_position->offset, (ViewPoint{70, 0}));
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);

    // This page is turned by 90°: 0.25 from the top becomes 1 - 0.25 = 0.75 from the left, and y
    // is now the open coordinate.
    go_to_destination(view, 1, DestXyz{std::nullopt, 600.0f, std::nullopt}, pages);
    ASSERT_TRUE(view.pending_position);
    EXPECT_FLOAT_EQ(*view.pending_position->x, 0.75f);
    EXPECT_FALSE(view.pending_position->y);
    // Only the second jump left a page; the first stayed on page 0 and added no entry.
    EXPECT_EQ(view.back_history, std::vector<std::uint64_t>{0});
}

TEST(GoToDestination, FractionsFollowEveryCombinedRotation) {
    // The point a quarter in from the left and a tenth down from the top.
    struct Case {
        std::uint16_t view, page;
        float x, y;
    } cases[] = {{0, 0, 0.25f, 0.1f},    {90, 0, 0.9f, 0.25f},   {180, 0, 0.75f, 0.9f},
                 {270, 0, 0.1f, 0.75f},  {90, 270, 0.25f, 0.1f}, {180, 180, 0.25f, 0.1f},
                 {270, 180, 0.9f, 0.25f}};
    for (const Case& c : cases) {
        // The box is 400 × 1000, so the point (100, 900) gives 100 / 400 = 0.25 and (1000 - 900) /
        // 1000 = 0.1. View 90 with page 270 makes a full turn and leaves both as they are.
        const std::vector<PageInfo> pages = {page_of(400, 1000, c.page)};
        ViewState view = view_for(pages);
        view.view_rotation = c.view;
        go_to_destination(view, 0, DestXyz{100.0f, 900.0f, std::nullopt}, pages);
        ASSERT_TRUE(view.pending_position);
        EXPECT_FLOAT_EQ(*view.pending_position->x, c.x) << c.view << "/" << c.page;
        EXPECT_FLOAT_EQ(*view.pending_position->y, c.y) << c.view << "/" << c.page;
    }
}

TEST(GoToDestination, ZoomModesAndXyzZoom) {
    const std::vector<PageInfo> pages = {page_of(600, 800)};
    ViewState view = view_for(pages);
    // Set beforehand, so that the clearing done for a plain page shows.
    view.pending_position = PagePosition{0, 0.5f, 0.5f, {}};
    go_to_destination(view, 0, DestPage{}, pages);
    EXPECT_FALSE(view.pending_position);
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);

    go_to_destination(view, 0, DestFit{}, pages);
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitPage);
    go_to_destination(view, 0, DestFitH{200.0f}, pages);
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);
    EXPECT_FLOAT_EQ(*view.pending_position->y, 0.75f);
    // Without a left edge the mode still changes, and the position from the FitH call must not
    // survive.
    go_to_destination(view, 0, DestFitV{std::nullopt}, pages);
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitHeight);
    EXPECT_FALSE(view.pending_position);

    view.zoom_anchor = PagePosition{0, 0.1f, 0.1f, {}};
    go_to_destination(view, 0, DestXyz{-50.0f, NAN, 500.0f}, pages);
    EXPECT_EQ(view.zoom, kMaxZoom);
    EXPECT_EQ(view.zoom_mode, ZoomMode::Custom);
    EXPECT_FALSE(view.zoom_anchor);
    EXPECT_FLOAT_EQ(*view.pending_position->x, 0.0f);  // clamped into the page
    EXPECT_FALSE(view.pending_position->y);            // not a number: absent

    // A zoom that is not a number leaves the zoom from the call before.
    go_to_destination(view, 0, DestXyz{std::nullopt, std::nullopt, NAN}, pages);
    EXPECT_EQ(view.zoom, kMaxZoom);
    EXPECT_FALSE(view.pending_position);
}

TEST(GoToDestination, FitRectangleZoomsAndCentres) {
    const std::vector<PageInfo> pages = {page_of(600, 800)};
    ViewState view = view_for(pages);
    // 300 × 150 points: 400 × 200 view points at zoom 1; the view is 800 × 600.
    go_to_destination(view, 0, DestFitR{100, 500, 400, 650}, pages);
    // The width allows 800 / 400 = 2 and the height 600 / 200 = 3; the smaller one shows the whole
    // rectangle.
    EXPECT_FLOAT_EQ(view.zoom, 2.0f);
    EXPECT_EQ(view.zoom_mode, ZoomMode::Custom);
    ASSERT_TRUE(view.pending_position);
    EXPECT_FLOAT_EQ(*view.pending_position->x, 250.0f / 600.0f);
    EXPECT_FLOAT_EQ(*view.pending_position->y, 225.0f / 800.0f);
    EXPECT_EQ(view.pending_position->offset, (ViewPoint{400, 300}));

    // Sideways the spans swap with the page's sides.
    view.view_rotation = 90;
    // Back to 1, so that the 1.5 can only come from the call: 150 points across take 200 of 800
    // view points, a ratio of 4, and 300 down take 400 of 600, a ratio of 1.5.
    view.zoom = 1;
    go_to_destination(view, 0, DestFitR{100, 500, 400, 650}, pages);
    EXPECT_FLOAT_EQ(view.zoom, 1.5f);  // 150 × 300 points across and down
}

TEST(GoToDestination, TinyOrBrokenRectangles) {
    const std::vector<PageInfo> pages = {page_of(600, 800)};
    ViewState view = view_for(pages);
    view.zoom = 1.25f;
    go_to_destination(view, 0, DestFitR{100, 500, 100.5f, 700}, pages);
    EXPECT_FLOAT_EQ(view.zoom, 1.25f);  // under one point across: zoom stays
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);
    ASSERT_TRUE(view.pending_position);
    EXPECT_NEAR(*view.pending_position->x, 100.25f / 600.0f, 1e-6f);

    // One broken edge drops the whole rectangle, and the position from the previous call goes too.
    go_to_destination(view, 0, DestFitR{NAN, 500, 200, 700}, pages);
    EXPECT_FALSE(view.pending_position);

    // A view without width gives no ratio to fit, so the zoom stays.
    view.viewport_size = {0, 600};
    go_to_destination(view, 0, DestFitR{100, 500, 400, 650}, pages);
    EXPECT_FLOAT_EQ(view.zoom, 1.25f);
}

TEST(GoToDestination, PageWithoutInfoOnlyMoves) {
    const std::vector<PageInfo> pages = {page_of(600, 800)};
    ViewState view = view_for(pages);
    view.page_count = 3;  // the view knows more pages than the list
    go_to_destination(view, 2, DestFit{}, pages);
    EXPECT_EQ(view.current_page, 2u);
    // DestFit would have set FitPage, but the call ends once it finds no entry for page 2.
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);
}

}  // namespace
}  // namespace ts::ui
