/*
 * Maps each corner to fractions of the page box, turns those fractions by the page rotation and
 * scales them to the picture.
 */
#include "ui/canvas/camera_corners.hpp"

#include <algorithm>

namespace ts::ui {

CornerPoints camera_corners_to_view(const CornerPoints& corners, const PageInfo& page,
                                    float picture_width, float picture_height) {
    // The minimum keeps the divisions below finite for an empty box.
    const float box_width = std::max(page.x1 - page.x0, 0.001f);
    const float box_height = std::max(page.y1 - page.y0, 0.001f);
    CornerPoints handles{};
    for (std::size_t at = 0; at < corners.size(); ++at) {
        const float u = (corners[at][0] - page.x0) / box_width;
        // Page y grows upwards and picture y downwards, so the fraction is measured from the top
        // edge.
        const float v = (page.y1 - corners[at][1]) / box_height;
        std::array<float, 2> turned{u, v};
        switch (page.rotation) {
            case 90:
                // A quarter turn clockwise: (0.25, 0.25) becomes (0.75, 0.25), which is (75, 50)
                // in a 100 x 200 picture.
                turned = {1.0f - v, u};
                break;
            case 180:
                turned = {1.0f - u, 1.0f - v};
                break;
            case 270:
                turned = {v, 1.0f - u};
                break;
            default:
                break;
        }
        handles[at] = {turned[0] * picture_width, turned[1] * picture_height};
    }
    return handles;
}

}  // namespace ts::ui
