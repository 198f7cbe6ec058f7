/*
 * Maps positions on a displayed page, measured from its top-left corner, into the page's own
 * coordinates. Each box conversion goes through the point mapping, which turns a position into
 * fractions of the shown size, undoes the rotation and scales the result into the page box.
 */
#include "engine/shown_page_space.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace ts::engine {

std::array<double, 2> page_point_to_user(const inspect::SummaryPage& page, double x, double y) {
    const auto side = [](float size) {
        return std::isnan(size) ? 0.001 : std::max(static_cast<double>(size), 0.001);
    };
    // Sides of zero or NaN become 0.001, so the division stays finite for finite input.
    double u = x / side(page.size[0]);
    double v = y / side(page.size[1]);
    switch (page.rotation) {
        case 90:
            std::tie(u, v) = std::pair(v, 1 - u);
            break;
        case 180:
            std::tie(u, v) = std::pair(1 - u, 1 - v);
            break;
        case 270:
            std::tie(u, v) = std::pair(1 - v, u);
            break;
        default:
            break;
    }
    const double x0 = page.box[0], y0 = page.box[1], x1 = page.box[2], y1 = page.box[3];
    return {x0 + u * (x1 - x0), y1 - v * (y1 - y0)};
}

UserBox shown_box_to_user(const inspect::SummaryPage& page, double sx0, double sy0, double sx1,
                          double sy1) {
    const auto [ax, ay] = page_point_to_user(page, sx0, sy0);
    const auto [bx, by] = page_point_to_user(page, sx1, sy1);
    // Rotation can swap which corner is lower or further left, so the corners are sorted again
    // here.
    return {std::fmin(ax, bx), std::fmin(ay, by), std::fmax(ax, bx), std::fmax(ay, by)};
}

UserBox text_run_box(const render::TextRun& run, const inspect::SummaryPage& page) {
    return shown_box_to_user(page, run.bbox[0], run.bbox[1], run.bbox[2], run.bbox[3]);
}

}  // namespace ts::engine
