/*
 * Maps both ends of a screen move onto the page and normalises their difference, so rotation and
 * uneven scaling are both accounted for.
 */
#include "ui/prepare/drag_direction.hpp"

#include <cmath>

#include "ui/canvas/page_geometry.hpp"

namespace ts::ui {

ViewPoint drag_direction_in_page(const PageGeometry& page, ViewPoint point,
                                 ViewPoint displacement) {
    const ViewPoint from = screen_to_page_units(page, point);
    const ViewPoint to =
        screen_to_page_units(page, {point.x + displacement.x, point.y + displacement.y});
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // Written as a negated test so that a NaN length also ends here instead of being divided by.
    if (!(length > 0)) return {0, 0};
    return {dx / length, dy / length};
}

}  // namespace ts::ui
