/*
 * Works out where stamps and images land on a page, as rectangles, and the matrices that move or
 * mirror a placed image; each function depends on its arguments alone.
 */
#include "engine/edit_geometry.hpp"

#include <algorithm>
#include <utility>

namespace ts::engine {

Rect stamp_rect_at_point(Point at, double width, double height, int page_rotation) {
    double w = std::max(width, 1.0);
    double h = std::max(height, 1.0);
    // The scale is taken before the swap, which leaves the longer side the same: a 400 by 100
    // picture on a page turned 90 gets 0.5 and covers 50 by 200.
    const double scale = std::min(200.0 / std::max(w, h), 1.0);
    if (page_rotation == 90 || page_rotation == 270) std::swap(w, h);
    const double half_w = scale * w / 2;
    const double half_h = scale * h / 2;
    return {at.x - half_w, at.y - half_h, at.x + half_w, at.y + half_h};
}

Rect centred_image_rect(double page_width, double page_height, double width, double height) {
    const double scale = std::min({0.8 * page_width / width, 0.8 * page_height / height, 1.0});
    const double w = scale * width;
    const double h = scale * height;
    return {(page_width - w) / 2, (page_height - h) / 2, (page_width + w) / 2,
            (page_height + h) / 2};
}

cos::Matrix image_move_matrix(const Rect& from, const Rect& to) {
    constexpr double kMinSide = 0.000001;
    const double sx = (to.x1 - to.x0) / std::max(from.x1 - from.x0, kMinSide);
    const double sy = (to.y1 - to.y0) / std::max(from.y1 - from.y0, kMinSide);
    // Moving x 10 to 20 onto 100 to 130 gives sx 3 and shift 70, so 10 lands on 100.
    return {sx, 0, 0, sy, to.x0 - sx * from.x0, to.y0 - sy * from.y0};
}

cos::Matrix image_flip_matrix(const Rect& box, bool vertical) {
    const double sx = vertical ? 1 : -1;
    const double sy = vertical ? -1 : 1;
    const double cx = (box.x0 + box.x1) / 2;
    const double cy = (box.y0 + box.y1) / 2;
    return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy};
}

}  // namespace ts::engine
