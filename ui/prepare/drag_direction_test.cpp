// The page direction of a move on the screen, through each view rotation.
#include "ui/prepare/drag_direction.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// A 200 × 100 point page painted at twice its size from (100, 50); turned
// by a quarter, it stands 200 wide and 400 high.
PageGeometry painted(std::uint16_t rotation) {
    const bool turned = rotation == 90 || rotation == 270;
    const float w = turned ? 200 : 400, h = turned ? 400 : 200;
    return {{100, 50, 100 + w, 50 + h}, {200, 100}, rotation};
}

TEST(DragDirectionInPage, TurnsScreenMovesBackThroughTheRotation) {
    const struct {
        std::uint16_t rotation;
        ViewPoint screen_move;
        ViewPoint on_page;
    } cases[] = {
        {0, {1, 0}, {1, 0}},       {0, {0, 10}, {0, 1}},
        {0, {3, 4}, {0.6f, 0.8f}}, {90, {1, 0}, {0, -1}},
        {90, {0, 1}, {1, 0}},      {180, {1, 0}, {-1, 0}},
        {180, {0, 1}, {0, -1}},    {270, {1, 0}, {0, 1}},
        {270, {0, 1}, {-1, 0}},    {0, {-1, -1}, {-0.7071068f, -0.7071068f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rotation << "° by (" << c.screen_move.x << ", "
                                          << c.screen_move.y << ")");
        const PageGeometry page = painted(c.rotation);
        const ViewPoint got = drag_direction_in_page(page, page.rect.centre(), c.screen_move);
        EXPECT_NEAR(got.x, c.on_page.x, 1e-4);
        EXPECT_NEAR(got.y, c.on_page.y, 1e-4);
    }
}

TEST(DragDirectionInPage, IsScaledByThePageSize) {
    // A 400 × 200 point page squeezed into a square: a diagonal step on the
    // screen crosses twice as many page points across as down.
    const PageGeometry page{{0, 0, 200, 200}, {400, 200}, 0};
    const ViewPoint got = drag_direction_in_page(page, {100, 100}, {1, 1});
    EXPECT_NEAR(got.x, 0.8944272f, 1e-4);
    EXPECT_NEAR(got.y, 0.4472136f, 1e-4);
}

TEST(DragDirectionInPage, NoMoveHasNoDirection) {
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        const PageGeometry page = painted(rotation);
        EXPECT_EQ(drag_direction_in_page(page, page.rect.centre(), {0, 0}), (ViewPoint{0, 0}));
    }
}

}  // namespace
}  // namespace ts::ui
