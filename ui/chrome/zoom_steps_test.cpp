/*
 * Steps the zoom of a tab built in memory and compares the result with exact presets. Where the
 * zoom mode matters the tab starts in a fit mode, so a step shows as a change to Custom and a
 * refused step as no change. The visible area is fixed, which makes the anchor a known number.
 */
#include "ui/chrome/zoom_steps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

// Sets the zoom directly as well, so even NaN or 64 reaches the step exactly as given.
DocumentTab tab_at(float zoom, ZoomMode mode = ZoomMode::Custom) {
    DocumentTab tab = new_tab(1, testing::pages_of(3), {zoom, mode, false, true});
    tab.view.zoom = zoom;
    tab.view.visible_rect = {100, 50, 900, 650};
    tab.view.page_screen_rects = {{0, {100, 50, 900, 1117}}};
    return tab;
}

TEST(ZoomStep, MovesToTheNextPresetBeyondTheOnePercentMargin) {
    struct Case {
        float from;
        bool zoom_in;
        float to;
    };
    // The pairs beside a preset prove the margin: 0.331 going in has the limit 0.33431, above
    // 0.33, and 0.332 going out has 0.32868, below it.
    const Case cases[] = {
        {1.0f, true, 1.25f},  {1.24f, true, 1.5f},  {1.0f, false, 0.75f},
        {0.08f, true, 0.10f}, {0.1f, true, 0.25f},  {16.0f, true, 32.0f},
        {0.25f, false, 0.1f}, {1.26f, false, 1.0f}, {64.0f, false, 32.0f},
        {0.331f, true, 0.5f}, {0.332f, false, 0.25f},
    };
    for (const Case& c : cases) {
        DocumentTab tab = tab_at(c.from, ZoomMode::FitWidth);
        zoom_step(tab, c.zoom_in);
        EXPECT_EQ(tab.view.zoom, c.to) << c.from << (c.zoom_in ? " in" : " out");
        EXPECT_EQ(tab.view.zoom_mode, ZoomMode::Custom) << c.from;
        ASSERT_TRUE(tab.view.zoom_anchor.has_value());
    }
}

TEST(ZoomStep, NothingChangesPastEitherEndOrForNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float from;
        bool zoom_in;
    };
    const Case cases[] = {{32.0f, true}, {40.0f, true}, {0.10f, false}, {0.09f, false},
                          {nan, true},   {nan, false}};
    for (const Case& c : cases) {
        DocumentTab tab = tab_at(c.from, ZoomMode::FitPage);
        zoom_step(tab, c.zoom_in);
        // NaN is unequal to itself, so its rows need isnan.
        EXPECT_TRUE(tab.view.zoom == c.from || (std::isnan(c.from) && std::isnan(tab.view.zoom)));
        EXPECT_EQ(tab.view.zoom_mode, ZoomMode::FitPage);
        EXPECT_FALSE(tab.view.zoom_anchor.has_value());
        EXPECT_FALSE(tab.view.scroll_request.has_value());
    }
}

TEST(ZoomStep, PresetsAreAscendingAndHoldTheNearestFloats) {
    EXPECT_TRUE(std::is_sorted(kZoomPresets.begin(), kZoomPresets.end()));
    EXPECT_EQ(kZoomPresets[0], static_cast<float>(0.10));
    EXPECT_EQ(kZoomPresets[2], static_cast<float>(0.33));
    EXPECT_EQ(kZoomPresets[4], static_cast<float>(0.66));
}

TEST(ZoomStep, AnchorsAtTheCentreOfTheVisibleArea) {
    DocumentTab tab = tab_at(1.0f);
    zoom_step(tab, true);
    ASSERT_TRUE(tab.view.zoom_anchor.has_value());
    // The area's centre is (500, 350) and the page's corner lies at (100, 50), which leaves (400,
    // 300).
    EXPECT_EQ(tab.view.zoom_anchor->offset, (ViewPoint{400, 300}));
}

}  // namespace
}  // namespace ts::ui
