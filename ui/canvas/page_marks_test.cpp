// Compare marks, the flash frame and signature badges: their colours and
// sizes, and through frames of the page painter.
#include "ui/canvas/page_marks.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"

namespace ts::ui {
namespace {

using testing::colour_bounds;
using testing::filled_bounds;
using testing::near;

// At 1.5999 s the alpha is about 0.016 and truncates to 0, yet a colour is still returned: the end
// is decided by the time, not by the alpha. NaN must end the flash, as it would otherwise ask for
// repaints without end.
TEST(FlashColour, FadesFromFullRedToNothingInOnePointSixSeconds) {
    struct Case {
        double elapsed;
        std::optional<Color32> colour;
    };
    const Case cases[] = {
        {0.0, Color32{198, 40, 40, 255}},
        {0.8, Color32{99, 20, 20, 127}},  // 127.5 truncated, channels premultiplied
        {1.5999, Color32{0, 0, 0, 0}},
        {1.6, std::nullopt},
        {7.0, std::nullopt},
        {NAN, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(flash_colour(c.elapsed), c.colour) << c.elapsed;
}

// The first and last records are good; each of the six between them fails exactly one condition,
// so a dropped check shows up as an extra badge. The coordinate -FLT_MAX is finite but lies on the
// excluded limit. Two different verdicts at the ends also prove that record order is kept.
TEST(SignatureBadges, OnlySignedValidatedAndUsableRecordsOfThePage) {
    const std::array<double, 4> r{10, 10, 50, 30};
    const SignatureMark marks[] = {
        {true, 0, r, true, SignatureStatus::Valid},
        {false, 0, r, true, SignatureStatus::Valid},  // unsigned field
        {true, 1, r, true, SignatureStatus::Valid},   // another page
        {true, 0, r, false, SignatureStatus::Valid},  // no verdict to show
        {true, 0, {10, NAN, 50, 30}, true, SignatureStatus::Invalid},
        {true, 0, {10, 10, 1e39, 30}, true, SignatureStatus::Invalid},  // beyond f32
        {true, 0, {10, 10, 50, -double(FLT_MAX)}, true, SignatureStatus::Invalid},
        {true, 0, r, true, SignatureStatus::Invalid},
    };
    const auto badges = signature_badges(marks, 0);
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[0].label, "Signature is valid");
    EXPECT_EQ(badges[1].label, "Signature is invalid");
    // Unknown takes the default branch of both lookups.
    EXPECT_EQ(status_icon(SignatureStatus::Unknown), "triangle-alert");
    EXPECT_EQ(status_colour(SignatureStatus::Unknown), (Color32{230, 134, 25, 255}));
}

TEST(SignatureBadges, IconSquareSide) {
    struct Case {
        float w, h;
        std::optional<float> side;
    };
    // 100 by 50 takes 0.8 of the shorter side, 40. 1000 by 900 would give 720 and is cut to 192,
    // and 4 by 4 would give 3.2 and is raised to 24. Just under 4 on either side gives none, as
    // does NaN.
    const Case cases[] = {{10, 10, 24.0f},        {100, 50, 40.0f},         {1000, 900, 192.0f},
                          {40, 3, std::nullopt},  {3.9f, 40, std::nullopt}, {4, 4, 24.0f},
                          {NAN, 40, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(badge_icon_side(c.w, c.h), c.side) << c.w << "x" << c.h;
}

// Two pages of 400 by 300 points are laid out and a first frame is run before each test body.
struct MarkFrames : ::testing::Test {
    testing::OverlayFrames f;
    void SetUp() override {
        f.lay_out(testing::pages_of(2, 400, 300));
        f.frame();
    }
    // The screen rectangle of a PDF rectangle of page 0.
    ViewRect screen(std::array<float, 4> r) const {
        // PDF y runs upward while the page point passed here runs downward, so the top edge r[3]
        // becomes 300 - r[3]. {100, 100, 200, 150} gives the corners (100, 150) and (200, 200).
        const ViewPoint a = f.screen(0, {r[0], 300 - r[3]}), b = f.screen(0, {r[2], 300 - r[1]});
        return {a.x, a.y, b.x, b.y};
    }
};

TEST_F(MarkFrames, CompareMarksAreTintedAndGrown) {
    f.area.overlays.compare_marks = {{{100, 100, 200, 150}, 0, {240, 140, 26, 255}},
                                     {{0, 0, 10, 10}, 1, {0, 0, 255, 255}}};
    ImDrawList& draw = f.frame();
    // The mark's {240, 140, 26, 255} times 0.28 is 67.2, 39.2, 7.28 and 71.4, without the
    // fractions.
    const auto painted = filled_bounds(draw, {67, 39, 7, 71});
    ASSERT_TRUE(painted);
    const ViewRect r = screen({100, 100, 200, 150});
    EXPECT_TRUE(near(*painted, {r.min_x - 1.5f, r.min_y - 1.5f, r.max_x + 1.5f, r.max_y + 1.5f}));
    EXPECT_TRUE(colour_bounds(draw, {0, 0, 71, 71})) << "page 1's mark on its own page";
}

TEST_F(MarkFrames, FlashStartsWhenItsPageIsFirstPaintedAndEnds) {
    // Page 1 lies far below the view and its painting margin.
    f.rects[1] = {0, 3000, 400, 3300};
    f.area.overlays.flash_mark = FlashMark{{10, 10, 60, 60}, 1, 0.0};
    // A whole second passes with the page unpainted. The mark must survive it with its start time
    // still zero, though that is more than half the length of the fade.
    f.frame(0.5f);
    f.frame(0.5f);
    ASSERT_TRUE(f.area.overlays.flash_mark);
    EXPECT_EQ(f.area.overlays.flash_mark->start_time, 0.0);

    // Brings page 1 up to just below page 0, so that the next frame paints it.
    f.rects[1] = {0, 320, 400, 620};
    f.frame(0.5f);
    ASSERT_TRUE(f.area.overlays.flash_mark);
    const double start = f.area.overlays.flash_mark->start_time;
    // The start is the time of this first paint, not of the jump a second and a half earlier.
    EXPECT_EQ(start, ImGui::GetTime());
    EXPECT_TRUE(f.area.repaint_wanted);
    ImDrawList& draw = f.frame(0.8f);
    // The alpha before truncation is 127.5, half a step from either whole number, so small
    // rounding in the summed frame times cannot change the expected colour.
    EXPECT_TRUE(colour_bounds(draw, *flash_colour(0.8))) << "alpha 127 at 0.8 s";
    // 0.8 + 0.79 = 1.59 s is just inside the 1.6 s fade; the next 0.02 s carries it past the end,
    // and that paint removes the mark.
    f.frame(0.79f);
    EXPECT_TRUE(f.area.overlays.flash_mark);
    f.frame(0.02f);
    EXPECT_FALSE(f.area.overlays.flash_mark);
}

TEST_F(MarkFrames, BadgesFrameTheFieldAndSmallFieldsGetNoIcon) {
    // The first field is large enough for an icon. The second is 60 points wide but only 3 high,
    // so its height alone rules the icon out.
    const SignatureMark marks[] = {
        {true, 0, {100, 100, 110, 110}, true, SignatureStatus::Valid},
        {true, 0, {200, 100, 260, 103}, true, SignatureStatus::Invalid},  // 3 points high
    };
    f.tools.signatures = marks;
    ImDrawList& draw = f.frame();
    const auto valid = colour_bounds(draw, status_colour(SignatureStatus::Valid));
    ASSERT_TRUE(valid);
    // Frames 1.5 points wide around the fields, outside them (the solid part
    // of an anti-aliased stroke lies a point inside its outer edge).
    const ViewRect field = screen({100, 100, 110, 110});
    // The tolerance covers the one point lost to anti-aliasing plus rounding. It is still below
    // the frame's width of 1.5, so bounds equal to the bare field would fail.
    EXPECT_TRUE(near(
        *valid, {field.min_x - 1.5f, field.min_y - 1.5f, field.max_x + 1.5f, field.max_y + 1.5f},
        1.01f));
    EXPECT_LT(valid->min_x, field.min_x);
    const auto invalid = colour_bounds(draw, status_colour(SignatureStatus::Invalid));
    ASSERT_TRUE(invalid);
    const ViewRect thin = screen({200, 100, 260, 103});
    EXPECT_TRUE(near(*invalid,
                     {thin.min_x - 1.5f, thin.min_y - 1.5f, thin.max_x + 1.5f, thin.max_y + 1.5f},
                     1.01f));
    EXPECT_LT(invalid->min_y, thin.min_y);
    // The pointer over the thin field's frame gives no tip: it has no icon.
    f.hover(thin.centre());
    // Tips are decided while badges are painted, so the pointer needs a frame to take effect. The
    // field's centre would lie inside any icon square, which leaves the missing icon as the reason
    // for no tip.
    f.frame();
    EXPECT_FALSE(f.area.overlays.hover_tip.text);
}

}  // namespace
}  // namespace ts::ui
