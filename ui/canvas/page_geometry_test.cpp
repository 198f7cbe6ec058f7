#include "ui/canvas/page_geometry.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui {
namespace {

void expect_near(ViewPoint got, ViewPoint want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// A 200 × 100 point page shown at twice its size, turned by the view.
PageGeometry turned_page(std::uint16_t rotation) {
    const bool sideways = rotation % 180 == 90;
    const ViewSize shown = sideways ? ViewSize{200, 400} : ViewSize{400, 200};
    return {{50, 30, 50 + shown.width, 30 + shown.height}, {200, 100}, rotation};
}

TEST(PageTexture, CornersFollowTheViewRotation) {
    // Where the page's top-left corner lands on the screen.
    const struct {
        std::uint16_t rotation;
        ViewPoint top_left;
    } cases[] = {{0, {50, 30}}, {90, {250, 30}}, {180, {450, 230}}, {270, {50, 430}}};
    for (const auto& c : cases) {
        const auto corners = page_texture_corners(turned_page(c.rotation), 0, 0, 1, 1);
        expect_near(corners[0], c.top_left, "top-left");
    }
}

TEST(PageTexture, ScreenToPageUnitsInvertsThePainting) {
    const ViewPoint page_points[] = {{0, 0}, {0.25f, 0.5f}, {0.9f, 0.1f}, {1, 1}};
    for (std::uint16_t rotation : {0, 90, 180, 270}) {
        const PageGeometry g = turned_page(rotation);
        for (const ViewPoint f : page_points) {
            const ViewPoint screen = page_texture_corners(g, f.x, f.y, 1, 1)[0];
            const ViewPoint units = screen_to_page_units(g, screen);
            EXPECT_NEAR(units.x, f.x * 200, 0.01f) << rotation;
            EXPECT_NEAR(units.y, f.y * 100, 0.01f) << rotation;
        }
    }
}

TEST(PageTexture, DegenerateRectangleStaysFinite) {
    PageGeometry g = turned_page(0);
    g.rect = {10, 10, 10, 10};
    const ViewPoint units = screen_to_page_units(g, {10, 10});
    EXPECT_EQ(units.x, 0);
    EXPECT_EQ(units.y, 0);
}

TEST(PageTexture, PaintsOneQuadWithItsTexture) {
    testing::HeadlessFrame gui;
    const ImTextureID texture = reinterpret_cast<ImTextureID>(std::uintptr_t{0x51});
    ImDrawList& draw = gui.run(
        [&](ImDrawList& d) { paint_page_texture(d, texture, turned_page(90), 0.5f, 0, 1, 1); });
    const ImDrawCmd* cmd = nullptr;
    for (const ImDrawCmd& c : draw.CmdBuffer)
        if (c.TextureId == texture) cmd = &c;
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ElemCount, 6u);
    const ImDrawVert& first = draw.VtxBuffer[draw.IdxBuffer[cmd->IdxOffset]];
    // The right half of the page, turned: its top-left corner lies half way down.
    EXPECT_NEAR(first.pos.x, 250, 0.01f);
    EXPECT_NEAR(first.pos.y, 230, 0.01f);
    EXPECT_EQ(first.uv.x, 0);
    EXPECT_EQ(first.col, IM_COL32_WHITE);
}

// The image's top-left corner (texture (0, 0)) for every page rotation and
// item rotation: a 20 × 10 point item at (10, 10)..(30, 20) on a 100 × 50
// point page box shown 1:1 without a view rotation.
TEST(PlacedImage, TopLeftCornerForEveryPageAndItemRotation) {
    const std::array<double, 4> item{10, 10, 30, 20};
    const struct {
        std::uint16_t page_rotation;
        std::uint64_t item_rotation;
        ViewPoint top_left;
    } cases[] = {
        // Upright page: y flips (box top 50); a turned item starts at
        // another corner of its area.
        {0, 0, {10, 30}},
        {0, 90, {10, 40}},
        {0, 180, {30, 40}},
        {0, 270, {30, 30}},
        // Turned pages show on a 50 × 100 or 100 × 50 display.
        {90, 0, {20, 10}},
        {90, 90, {10, 10}},
        {90, 180, {10, 30}},
        {90, 270, {20, 30}},
        {180, 0, {90, 20}},
        {180, 90, {90, 10}},
        {180, 180, {70, 10}},
        {180, 270, {70, 20}},
        {270, 0, {30, 90}},
        {270, 90, {40, 90}},
        {270, 180, {40, 70}},
        {270, 270, {30, 70}},
    };
    for (const auto& c : cases) {
        const PageInfo page = testing::page_of(100, 50, c.page_rotation);
        const PageGeometry g{{0, 0, page.width, page.height}, {page.width, page.height}, 0};
        const auto corners = placed_image_corners(g, page, item, c.item_rotation);
        EXPECT_NEAR(corners[0].x, c.top_left.x, 0.01f)
            << c.page_rotation << " / " << c.item_rotation;
        EXPECT_NEAR(corners[0].y, c.top_left.y, 0.01f)
            << c.page_rotation << " / " << c.item_rotation;
        // The four corners always span the item's area on the page.
        float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
        for (const ViewPoint p : corners) {
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
        EXPECT_NEAR((max_x - min_x) * (max_y - min_y), 200, 0.1f);
    }
}

TEST(PlacedImage, ViewRotationTurnsTheWholePlacement) {
    const PageInfo page = testing::page_of(100, 50);
    const std::array<double, 4> item{0, 40, 10, 50};  // the page's top-left corner
    const PageGeometry g{{0, 0, 50, 100}, {100, 50}, 90};
    const auto corners = placed_image_corners(g, page, item, 0);
    expect_near(corners[0], {50, 0}, "turned top-left");
    expect_near(corners[2], {40, 10}, "turned bottom-right");
}

}  // namespace
}  // namespace ts::ui
