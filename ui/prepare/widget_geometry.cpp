/*
 * Finds which corner handle a pointer has grabbed, works out the rectangle a drag leaves, and
 * converts rectangles between the screen and PDF space. A corner hit carries the same two edge
 * flags as a Resize gesture, and in the resize they pick the corner that follows the drag while
 * the opposite one stays put. Nothing is stored between calls; each result comes from the
 * arguments alone.
 */
#include "ui/prepare/widget_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/page_point.hpp"

namespace ts::ui {

namespace {

ViewRect normalised_view_rect(float ax, float ay, float bx, float by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

ViewRect free_resize(const ViewRect& r, PrepareGesture g, float dx, float dy) {
    float x0 = r.min_x, y0 = r.min_y, x1 = r.max_x, y1 = r.max_y;
    (g.at_min_x ? x0 : x1) += dx;
    (g.at_min_y ? y0 : y1) += dy;
    return normalised_view_rect(x0, y0, x1, y1);
}

// The smaller of two values, a NaN in the first giving the second.
double nan_tolerant_min(double a, double b) { return std::isnan(a) || b < a ? b : a; }
double nan_tolerant_max(double a, double b) { return std::isnan(a) || b > a ? b : a; }

}  // namespace

std::optional<CornerHit> hit_corner_handle(const ViewRect& rect, ViewPoint pointer) {
    const std::array<CornerHit, 4> corners{{{{rect.min_x, rect.min_y}, true, true},
                                            {{rect.max_x, rect.min_y}, false, true},
                                            {{rect.min_x, rect.max_y}, true, false},
                                            {{rect.max_x, rect.max_y}, false, false}}};
    for (const CornerHit& c : corners) {
        const float dx = c.corner.x - pointer.x, dy = c.corner.y - pointer.y;
        if (std::sqrt(dx * dx + dy * dy) <= kHandleReach) return c;
    }
    return std::nullopt;
}

ViewRect resize_rect_by_handle(const ViewRect& r, PrepareGesture g, float dx, float dy,
                               bool keep_aspect) {
    switch (g.kind) {
        case PrepareGesture::Kind::Move:
            return {r.min_x + dx, r.min_y + dy, r.max_x + dx, r.max_y + dy};
        case PrepareGesture::Kind::Resize:
            break;
        default:
            return r;
    }
    const float w = r.width(), h = r.height();
    const float ratio = h > 0 ? w / h : 0;
    // Written as !(w > 0) so that a NaN side also falls through to the free resize. The height is
    // later divided by the ratio, so zero and infinity are turned away too.
    if (!keep_aspect || !(w > 0) || !(h > 0) || !std::isfinite(ratio) || !(ratio > 0))
        return free_resize(r, g, dx, dy);
    const float sx = g.at_min_x ? -1.0f : 1.0f, sy = g.at_min_y ? -1.0f : 1.0f;
    float width = w + sx * dx;
    const float from_height = (h + sy * dy) * ratio;
    // The axis that asks for the larger result wins: 100 by 50 dragged by (30, 100) from the
    // bottom right offers widths 130 and 150 * 2 = 300, and becomes 300 by 150.
    if (std::isnan(width) || from_height > width) width = from_height;
    // The last term keeps the height at 4 or more: at ratio 2 the width stops at 8.
    width = std::max({width, kMinResizedSide, kMinResizedSide * ratio});
    const float height = width / ratio;
    // The corner opposite the grabbed one is the fixed point.
    const float ax = g.at_min_x ? r.max_x : r.min_x, ay = g.at_min_y ? r.max_y : r.min_y;
    return normalised_view_rect(ax, ay, ax + sx * width, ay + sy * height);
}

std::array<double, 4> page_rect_from_screen(const PageGeometry& geometry,
                                            std::span<const PageInfo> pages, std::uint64_t page,
                                            const ViewRect& rect) {
    const PdfPoint a = screen_to_page_point(geometry, pages, page, {rect.min_x, rect.min_y});
    const PdfPoint b = screen_to_page_point(geometry, pages, page, {rect.max_x, rect.max_y});
    // On a turned page the screen's top-left corner can hold the larger x or y, so each axis is
    // sorted.
    return {nan_tolerant_min(a.x, b.x), nan_tolerant_min(a.y, b.y), nan_tolerant_max(a.x, b.x),
            nan_tolerant_max(a.y, b.y)};
}

ViewRect page_rect_to_screen(const PageGeometry& geometry, std::span<const PageInfo> pages,
                             std::uint64_t page, const std::array<double, 4>& rect) {
    return to_page_fraction(geometry, pages[page],
                            {static_cast<float>(rect[0]), static_cast<float>(rect[1]),
                             static_cast<float>(rect[2]), static_cast<float>(rect[3])});
}

}  // namespace ts::ui
