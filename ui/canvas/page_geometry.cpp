/*
 * Turns fractions of a page into screen corners, and a screen point back into page units. Both
 * corner functions walk the texture corners in one fixed order, turn each point by the view
 * rotation and then stretch it onto the page's screen rectangle. Placed images first pass from PDF
 * space through the page box and the page's own rotation. The paint functions only hand those
 * corners to a single textured quad, so geometry and drawing can't disagree.
 */
#include "ui/canvas/page_geometry.hpp"

#include <algorithm>

namespace ts::ui {

namespace {

constexpr ViewPoint kTextureCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

ViewPoint on_rect(const ViewRect& r, ViewPoint f) {
    return {r.min_x + f.x * r.width(), r.min_y + f.y * r.height()};
}

// One textured quad, corners matching kTextureCorners.
void add_quad(ImDrawList& draw, ImTextureID texture, const std::array<ViewPoint, 4>& p,
              ImU32 colour) {
    auto v = [](ViewPoint q) { return ImVec2(q.x, q.y); };
    draw.AddImageQuad(texture, v(p[0]), v(p[1]), v(p[2]), v(p[3]), {0, 0}, {1, 0}, {1, 1}, {0, 1},
                      colour);
}

// The PDF point of the placed image's corner F, measured in the item's own
// upright frame, for each item rotation.
ViewPoint placed_point(const std::array<double, 4>& r, unsigned item_turns, double fx, double fy) {
    // The rectangle is the area the item covers after its turn, so each rotation measures from a
    // different corner. For (10, 10, 30, 20) with one turn, the image's top-left has fx 0 and fy
    // 20, which gives (30 - 20, 10 + 0) = (10, 10).
    switch (item_turns) {
        case 1:
            return {float(r[2] - fy), float(r[1] + fx)};
        case 2:
            return {float(r[2] - fx), float(r[3] - fy)};
        case 3:
            return {float(r[0] + fy), float(r[3] - fx)};
        default:
            return {float(r[0] + fx), float(r[1] + fy)};
    }
}

}  // namespace

std::array<ViewPoint, 4> page_texture_corners(const PageGeometry& geometry, float x0, float y0,
                                              float x1, float y1) {
    const unsigned turns = quarter_turns(geometry.rotation);
    std::array<ViewPoint, 4> out;
    for (int i = 0; i < 4; ++i) {
        const ViewPoint uv = kTextureCorners[i];
        const ViewPoint page{uv.x == 0 ? x0 : x1, uv.y == 0 ? y0 : y1};
        // Corners keep texture order, not screen order: with a view rotation of 90 the first one
        // lands at the top right of the rectangle.
        out[i] = on_rect(geometry.rect, turn_fraction(page, turns));
    }
    return out;
}

void paint_page_texture(ImDrawList& draw, ImTextureID texture, const PageGeometry& geometry,
                        float x0, float y0, float x1, float y1) {
    add_quad(draw, texture, page_texture_corners(geometry, x0, y0, x1, y1), IM_COL32_WHITE);
}

ViewPoint screen_to_page_units(const PageGeometry& geometry, ViewPoint point) {
    const ViewRect& r = geometry.rect;
    // The lower bound on the divisor keeps a collapsed rectangle from dividing zero by zero.
    const ViewPoint f{(point.x - r.min_x) / std::max(r.width(), 0.001f),
                      (point.y - r.min_y) / std::max(r.height(), 0.001f)};
    // Three more quarter turns undo one.
    const ViewPoint upright = turn_fraction(f, 4 - quarter_turns(geometry.rotation));
    return {upright.x * geometry.size.width, upright.y * geometry.size.height};
}

std::array<ViewPoint, 4> placed_image_corners(const PageGeometry& geometry, const PageInfo& page,
                                              const std::array<double, 4>& rect,
                                              std::uint64_t item_rotation) {
    const unsigned item_turns = quarter_turns(unsigned(item_rotation % 360));
    double w = rect[2] - rect[0], h = rect[3] - rect[1];
    // An odd turn swaps the sides, because w and h are those of the image before it was turned.
    if (item_turns % 2 == 1) std::swap(w, h);
    const float box_w = std::max(page.x1 - page.x0, 0.001f);
    const float box_h = std::max(page.y1 - page.y0, 0.001f);
    const unsigned page_turns = quarter_turns(page.rotation);
    const unsigned view_turns = quarter_turns(geometry.rotation);
    std::array<ViewPoint, 4> out;
    for (int i = 0; i < 4; ++i) {
        const ViewPoint uv = kTextureCorners[i];
        // Texture y runs downward and PDF y upward, hence 1 - uv.y here and page.y1 - p.y below.
        const ViewPoint p = placed_point(rect, item_turns, uv.x * w, (1 - uv.y) * h);
        ViewPoint g{(p.x - page.x0) / box_w, (page.y1 - p.y) / box_h};
        g = turn_fraction(g, page_turns);
        // Goes from a fraction of the displayed page to points and back to a fraction of the
        // geometry's size; equal sizes leave it unchanged.
        g = {g.x * page.width / geometry.size.width, g.y * page.height / geometry.size.height};
        out[i] = on_rect(geometry.rect, turn_fraction(g, view_turns));
    }
    return out;
}

void paint_placed_image(ImDrawList& draw, ImTextureID texture, const PageGeometry& geometry,
                        const PageInfo& page, const std::array<double, 4>& rect,
                        std::uint64_t item_rotation, ImU32 tint) {
    add_quad(draw, texture, placed_image_corners(geometry, page, rect, item_rotation), tint);
}

}  // namespace ts::ui
