/*
 * Maps points from a page's own space to the page as shown, and picks pages by parity and
 * orientation. displayed_text_items turns each recognised piece into four corners, and
 * page_rect_to_display reduces them to an upright rectangle or to nothing. The functions keep no
 * state, and results follow the order of the input.
 */
#include "engine/page_display.hpp"

#include <algorithm>
#include <cmath>

namespace ts::engine {

namespace {

float box_side(float low, float high) {
    const float side = high - low;
    // An empty or inverted box gets a tiny positive side, so the divisions by it stay defined. NaN
    // needs its own test because std::max would return it unchanged.
    return std::isnan(side) ? 0.001f : std::max(side, 0.001f);
}

}  // namespace

std::optional<DisplayRect> page_rect_to_display(const PageGeometry& page,
                                                const std::array<PagePoint, 4>& corners) {
    const float w = box_side(page.box_x0, page.box_x1);
    const float h = box_side(page.box_y0, page.box_y1);
    // Starts inside out, so the first corner replaces all four bounds. The order of the corners
    // doesn't matter.
    DisplayRect rect{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PagePoint& corner : corners) {
        const float u = (static_cast<float>(corner.x) - page.box_x0) / w;
        // Measured from the top edge down, as a fraction of the box. The turn is applied to these
        // fractions, and y is flipped upwards again below.
        const float v = (page.box_y1 - static_cast<float>(corner.y)) / h;
        float tu = u, tv = v;
        switch (page.rotation) {
            case 90:
                // For a box of 200 by 100 shown as 100 by 200, the corner (0, 0) has u = 0 and v =
                // 1. That gives tu = 0 and tv = 0, so it lands at (0, 200), the upper left.
                tu = 1 - v;
                tv = u;
                break;
            case 180:
                tu = 1 - u;
                tv = 1 - v;
                break;
            case 270:
                tu = v;
                tv = 1 - u;
                break;
            default:
                break;
        }
        const double x = static_cast<double>(page.width * tu);
        const double y = static_cast<double>(page.height) - static_cast<double>(page.height * tv);
        // Has to be caught before the min and max: their comparisons with NaN are false, so the
        // corner would silently drop out of the rectangle. Infinities do survive and are caught
        // after the loop.
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x),
                std::max(rect.y1, y)};
    }
    if (!std::isfinite(rect.x0) || !std::isfinite(rect.y0) || !std::isfinite(rect.x1) ||
        !std::isfinite(rect.y1)) {
        return std::nullopt;
    }
    return rect;
}

std::vector<DisplayedText> displayed_text_items(const PageGeometry& page,
                                                const std::vector<RecognisedPiece>& pieces) {
    std::vector<DisplayedText> items;
    for (const RecognisedPiece& piece : pieces) {
        const PagePoint& c = piece.corner;
        const std::array<PagePoint, 4> corners = {
            c, PagePoint{c.x + piece.e1.x, c.y + piece.e1.y},
            PagePoint{c.x + piece.e2.x, c.y + piece.e2.y},
            PagePoint{c.x + piece.e1.x + piece.e2.x, c.y + piece.e1.y + piece.e2.y}};
        const std::optional<DisplayRect> rect = page_rect_to_display(page, corners);
        // The height is taken after the page's turn, so on a page turned by 90 it is the piece's
        // extent along the page's x axis. Exactly 4 points is kept.
        if (!rect || !piece.text || rect->y1 - rect->y0 < 4.0) continue;
        items.push_back(DisplayedText{*piece.text, *rect});
    }
    return items;
}

std::vector<std::uint64_t> filter_pages(const std::vector<PageGeometry>& pages,
                                        const std::vector<std::uint64_t>& indices,
                                        std::uint8_t parity, std::uint8_t orientation) {
    std::vector<std::uint64_t> kept;
    for (std::uint64_t index : indices) {
        // Must come before the lookup in pages below. Indices past the end are skipped, and
        // repeated ones are kept.
        if (index >= pages.size()) continue;
        if (parity == 1 && index % 2 == 0) continue;
        if (parity == 2 && index % 2 == 1) continue;
        const PageGeometry& page = pages[index];
        // Width and height are those of the page as shown, so a turn can change the answer.
        if (orientation == 1 && !(page.width > page.height)) continue;
        if (orientation == 2 && !(page.height >= page.width)) continue;
        kept.push_back(index);
    }
    return kept;
}

}  // namespace ts::engine
