// Where the corners found on a photographed page sit in its picture.
#include "ui/canvas/camera_corners.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace ts::ui {
namespace {

TEST(CameraCorners, FollowThePageRotation) {
    // Page box 100 x 200 from (0, 0); the corner (25, 150) is at a quarter of
    // the width and a quarter of the height from the top.
    PageInfo page{0, 0, 100, 200, 100, 200, 0, ""};
    const CornerPoints corners{{{25, 150}, {0, 200}, {100, 0}, {50, 100}}};
    struct Case {
        std::uint16_t rotation;
        std::array<float, 2> first;
    };
    // Scaled to a 100 x 200 picture in every case.
    for (const Case& c :
         {Case{0, {25, 50}}, Case{90, {75, 50}}, Case{180, {75, 150}}, Case{270, {25, 150}}}) {
        page.rotation = c.rotation;
        const CornerPoints view = camera_corners_to_view(corners, page, 100, 200);
        EXPECT_FLOAT_EQ(view[0][0], c.first[0]) << c.rotation;
        EXPECT_FLOAT_EQ(view[0][1], c.first[1]) << c.rotation;
    }
    const PageInfo flat{0, 0, 0, 0, 0, 0, 0, ""};
    const CornerPoints degenerate = camera_corners_to_view(corners, flat, 10, 10);
    EXPECT_TRUE(std::isfinite(degenerate[0][0]));
}

}  // namespace
}  // namespace ts::ui
