/*
 * Checks the crop and camera-corner tools with simulated pointer frames, and their geometry
 * helpers by direct calls. The CropTool fixture lays out pages, plays drags and clicks through the
 * tool frames and reads back the pending edit or the tool state. Expected rectangles are in PDF
 * space, where y runs upwards, while pointer positions are in screen points with y running
 * downwards.
 */
#include "ui/crop/crop_tool.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/page_point.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/crop/camera_overlay.hpp"

namespace ts::ui {
namespace {

struct CropTool : ::testing::Test {
    testing::ToolFrames frames;
    // Refers to the state inside the frames, so tests see changes as soon as a frame has run.
    PageToolState& state = frames.state;

    // The crop edit left by the frames, if any.
    const engine::edits::SetPageBoxes* crop() const {
        // Null stands both for no edit and for an edit of another kind.
        if (!frames.pending_edit) return nullptr;
        return std::get_if<engine::edits::SetPageBoxes>(&frames.pending_edit->kind);
    }
};

TEST(ScreenPointToPage, TurnsAndFloors) {
    struct Case {
        std::uint16_t view;
        std::uint16_t page_rotation;
        ViewPoint at;
        PdfPoint expected;
    };
    // A 200 × 100 page (box at 10, 20) painted at (0, 0), 1 point per point.
    const Case cases[] = {
        {0, 0, {50, 25}, {60, 95}},
        {180, 0, {50, 25}, {160, 45}},
        {90, 0, {75, 50}, {60, 95}},  // shown 100 wide and 200 high
        {270, 0, {25, 150}, {60, 95}},
        {0, 90, {75, 50}, {60, 95}},  // /Rotate 90 shows it 100 wide too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.view << " " << c.page_rotation);
        PageInfo page = testing::page_of(200, 100, c.page_rotation);
        page.x0 = 10, page.y0 = 20, page.x1 = 210, page.y1 = 120;
        float w = page.width, h = page.height;
        // A quarter turn of the view swaps the painted sides, while the geometry's own size stays
        // that of the unturned page.
        if (c.view % 180 == 90) std::swap(w, h);
        const PageGeometry geometry{{0, 0, w, h}, {page.width, page.height}, c.view};
        const PdfPoint p = screen_to_page_point(geometry, std::vector<PageInfo>{page}, 0, c.at);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
    // A collapsed or NaN rectangle divides by 0.001 instead.
    const PageInfo page = testing::page_of(200, 100);
    const PageGeometry flat{{5, 5, 5, NAN}, {200, 100}, 0};
    // Across, (5.001 - 5) / 0.001 is 1, the full width of 200; down, 0 / 0.001 is 0, the top edge
    // at 100. The wider tolerance for x covers the float rounding of 5.001.
    const PdfPoint p = screen_to_page_point(flat, std::vector<PageInfo>{page}, 0, {5.001f, 5});
    EXPECT_NEAR(p.x, 200, 0.1);
    EXPECT_NEAR(p.y, 100, 1e-3);
}

TEST_F(CropTool, DragsOfLessThanFourPointsCropNothing) {
    frames.tool = PageTool::Crop;
    frames.lay_out(testing::pages_of(2, 400, 300));
    // Passes through a rectangle 10 wide but ends at one 3 wide and 50 high: the final rectangle
    // decides, and one short side is enough to refuse it.
    frames.drag_via({50, 50}, {60, 100}, {53, 100});
    EXPECT_EQ(crop(), nullptr);
    EXPECT_FALSE(state.crop_drag.has_value());

    // Ends at exactly 4 by 4 points, the smallest crop accepted.
    frames.drag_via({50, 360}, {60, 380}, {54, 364});  // on page 1
    ASSERT_NE(crop(), nullptr);
    EXPECT_EQ(crop()->pages, (engine::Pages{1}));
    EXPECT_EQ(crop()->box, engine::BoxKind::CropBox);
    EXPECT_EQ(crop()->change.kind, engine::BoxChange::Kind::Rectangle);
    // Page 1 starts at y = 310, so 360 and 364 lie 50 and 54 below its top: 300 - 50 = 250 and 300
    // - 54 = 246.
    const std::array<double, 4> expected{50, 246, 54, 250};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crop()->change.values[i], expected[i], 1e-3);
}

TEST_F(CropTool, DragBeyondThePageIsClampedToIt) {
    frames.tool = PageTool::Crop;
    frames.lay_out(testing::pages_of(1, 400, 300));
    frames.drag({300, 100}, {700, 900});
    ASSERT_NE(crop(), nullptr);
    // The drag is cut at the right and bottom edges; 100 below the top of a 300-high page is 200
    // in PDF space.
    const std::array<double, 4> expected{300, 0, 400, 200};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crop()->change.values[i], expected[i], 1e-3);
}

TEST_F(CropTool, TurnedViewMapsToTheRightPdfRectangle) {
    frames.tool = PageTool::Crop;
    frames.lay_out({testing::page_of(200, 100)}, 90);  // shown 100 wide, 200 high
    frames.drag({10, 20}, {50, 60});
    ASSERT_NE(crop(), nullptr);
    // In this view the screen's y runs along the page's x and the screen's x along its y, so (10,
    // 20) becomes (20, 10) and (50, 60) becomes (60, 50).
    const std::array<double, 4> expected{20, 10, 60, 50};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crop()->change.values[i], expected[i], 1e-3);
}

TEST_F(CropTool, DoubleClickAsksForPageBoxesAndRefusedCropDoesNothing) {
    frames.tool = PageTool::Crop;
    frames.lay_out(testing::pages_of(2, 400, 300));
    // Two clicks on one spot make the double click; y = 400 lies on the second page, hence the
    // request for page 1.
    frames.click({100, 400});
    frames.click({100, 400});
    EXPECT_EQ(state.page_boxes_request, std::optional<std::uint64_t>(1));

    // Cleared so that the checks below can only see what the refused tool does.
    state.page_boxes_request.reset();
    frames.allowed = false;
    frames.drag({50, 50}, {150, 150});
    frames.click({100, 400});
    frames.click({100, 400});
    EXPECT_EQ(crop(), nullptr);
    EXPECT_FALSE(state.page_boxes_request.has_value());
}

TEST_F(CropTool, CameraCornersStartInsideAndAreDraggedWithinThePage) {
    frames.tool = PageTool::EnhanceCamera;
    frames.lay_out(testing::pages_of(2, 400, 300));
    // A reference to the live corners, so the checks follow them from frame to frame. They are
    // already idle here, as laying out the pages places them without a press.
    const CameraCorners& c = state.camera_corners;
    ASSERT_EQ(c.phase, CameraCorners::Idle);
    EXPECT_EQ(c.page, 0u);
    EXPECT_EQ(c.corners[0], (ViewPoint{20, 15}));
    EXPECT_EQ(c.corners[2], (ViewPoint{380, 285}));

    // 13 points from the top-left corner grabs nothing (the toolkit keeps
    // whole pixels, so 12.5 is tested on corner_at itself).
    frames.drag({33, 15}, {100, 100});
    EXPECT_EQ(c.corners[0], (ViewPoint{20, 15}));
    EXPECT_EQ(c.phase, CameraCorners::Idle);

    // The press is 11 points from the corner at (20, 15), within the grab distance of 12; the move
    // off the page is held at its top-left corner.
    frames.press_and_move({31, 15}, {-50, -40});
    EXPECT_EQ(c.phase, CameraCorners::Dragging);
    EXPECT_EQ(c.corner, 0u);
    EXPECT_EQ(c.corners[0], (ViewPoint{0, 0}));
    // The same position with the button up ends the drag and leaves the corner where it was.
    frames.frame(ViewPoint{-50, -40}, false);
    EXPECT_EQ(c.phase, CameraCorners::Idle);

    // A press on the other page places the corners there afresh.
    frames.click({200, 400});
    EXPECT_EQ(c.page, 1u);
    EXPECT_EQ(c.corners[0], (ViewPoint{20, 15}));
}

TEST(CameraCorners, NearestCornerWithinTheGrabDistance) {
    const std::array<ViewPoint, 4> corners{ViewPoint{0, 0}, ViewPoint{10, 0}, ViewPoint{100, 100},
                                           ViewPoint{0, 100}};
    // Both of the first two corners are within reach, at 7 and 3 points, and the nearer one wins.
    EXPECT_EQ(corner_at(corners, {7, 0}), std::optional<std::uint64_t>(1));
    EXPECT_EQ(corner_at(corners, {5, 0}), std::optional<std::uint64_t>(0));  // a tie
    // Exactly 12 points away still grabs; the half point more in the next check does not.
    EXPECT_EQ(corner_at(corners, {112, 100}), std::optional<std::uint64_t>(2));
    EXPECT_EQ(corner_at(corners, {112.5f, 100}), std::nullopt);
}

TEST(CameraOverlay, BandIsEmptyWithTheCornersOnThePageCorners) {
    const ViewRect page{10, 20, 110, 220};
    const std::array<ViewPoint, 4> at_corners{ViewPoint{10, 20}, ViewPoint{110, 20},
                                              ViewPoint{110, 220}, ViewPoint{10, 220}};
    // The shoelace formula; the absolute value makes the result independent of the drawing
    // direction.
    auto area = [](const std::array<ViewPoint, 16>& q, int i) {
        float twice = 0;
        for (int j = 0; j < 4; ++j) {
            const ViewPoint a = q[4 * i + j], b = q[4 * i + (j + 1) % 4];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::abs(twice) / 2;
    };
    const auto empty = camera_dimming_quads(at_corners, page);
    // With the corners on the page corners, a band uses the same two points twice and so has no
    // area.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(area(empty, i), 0.0f);

    // Corners 10 points inside: four bands covering the page outside them.
    const std::array<ViewPoint, 4> inside{ViewPoint{20, 30}, ViewPoint{100, 30},
                                          ViewPoint{100, 210}, ViewPoint{20, 210}};
    const auto bands = camera_dimming_quads(inside, page);
    float total = 0;
    for (int i = 0; i < 4; ++i) total += area(bands, i);
    // The page's 20000 less the inner 14400 leaves 5600: two bands of 900 above and below and two
    // of 1900 at the sides.
    EXPECT_NEAR(total, 100 * 200 - 80 * 180, 1e-2);

    // The band follows the page corner nearest to C0.
    EXPECT_EQ(nearest_page_corner(page, {105, 25}), 1u);
    // Starts the same quadrilateral at its top-right corner, so the nearest page corner becomes 1
    // and the page corners shift along with it.
    const std::array<ViewPoint, 4> turned{inside[1], inside[2], inside[3], inside[0]};
    const auto turned_bands = camera_dimming_quads(turned, page);
    EXPECT_EQ(turned_bands[3], (ViewPoint{110, 20}));  // P(k) for k = 1
    EXPECT_EQ(turned_bands[2], (ViewPoint{110, 220}));
}

}  // namespace
}  // namespace ts::ui
