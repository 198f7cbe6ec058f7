/*
 * Converts points between the screen, a page's own units and PDF space, going through fractions of
 * the page each time. Towards PDF space, the view rotation is undone for screen points, then a
 * shared helper undoes the page's own rotation and flips y. Towards the screen, the view rotation
 * is applied instead.
 */
#include "ui/canvas/page_point.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

// A divisor floored at 0.001; NaN counts as 0.001.
float divisor(float value) { return value >= 0.001f ? value : 0.001f; }

// Undoes a clockwise turn of the unit square: three more quarter turns.
ViewPoint unturn(ViewPoint f, std::uint16_t degrees) {
    // 90 degrees gives 4 - 1 = 3 further turns; 0 degrees gives 4, which turn_fraction has to
    // treat as a full circle.
    return turn_fraction(f, 4 - quarter_turns(degrees));
}

// From a fraction of the displayed page without the view rotation.
PdfPoint from_display_fraction(const PageGeometry& geometry, const PageInfo& page, ViewPoint f) {
    ViewPoint m{f.x * geometry.size.width / divisor(page.width),
                f.y * geometry.size.height / divisor(page.height)};
    m = unturn(m, page.rotation);
    // PDF y grows upward: with y0 = 0 and y1 = 100, a fraction of 0.25 from the top lands at y =
    // 75.
    return {double(page.x0 + (page.x1 - page.x0) * m.x),
            double(page.y1 - (page.y1 - page.y0) * m.y)};
}

}  // namespace

PdfPoint screen_to_page_point(const PageGeometry& geometry, std::span<const PageInfo> pages,
                              std::uint64_t page, ViewPoint point) {
    const ViewRect& r = geometry.rect;
    // Not clamped: a point outside the rectangle gives a fraction below 0 or above 1.
    const ViewPoint f{(point.x - r.min_x) / divisor(r.max_x - r.min_x),
                      (point.y - r.min_y) / divisor(r.max_y - r.min_y)};
    return from_display_fraction(geometry, pages[page], unturn(f, geometry.rotation));
}

PdfPoint page_units_to_pdf(const PageGeometry& geometry, const PageInfo& page, ViewPoint units) {
    return from_display_fraction(
        geometry, page,
        {units.x / divisor(geometry.size.width), units.y / divisor(geometry.size.height)});
}

ViewPoint page_units_to_screen(const PageGeometry& geometry, ViewPoint units) {
    const ViewPoint f = turn_fraction(
        {units.x / divisor(geometry.size.width), units.y / divisor(geometry.size.height)},
        quarter_turns(geometry.rotation));
    const ViewRect& r = geometry.rect;
    return {r.min_x + f.x * r.width(), r.min_y + f.y * r.height()};
}

std::array<double, 4> pdf_rect(PdfPoint a, PdfPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace ts::ui
