#pragma once
// Four corners of a photographed sheet and the projective transform between
// two quadrilaterals. Coordinates have x to the right and y downwards.
#include <array>
#include <optional>

namespace ts::geom {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

using PageCorners = std::array<Point, 4>;

// h0..h8 row-major with h8 = 1.
struct Homography {
    std::array<double, 9> h{};

    struct Mapped {
        Point point;
        double denominator = 0;
    };
    Mapped map(Point p) const {
        const double d = h[6] * p.x + h[7] * p.y + h[8];
        return {{(h[0] * p.x + h[1] * p.y + h[2]) / d, (h[3] * p.x + h[4] * p.y + h[5]) / d}, d};
    }
};

// The corners clockwise as seen on screen, starting at the one with the
// smallest x + y; nothing unless they are finite and form a convex
// quadrilateral of more than negligible area.
std::optional<PageCorners> order_page_corners(const PageCorners& corners);

// The transform taking each `from` point onto the `to` point of the same
// number; nothing when the points make the system singular or the result
// misses a target.
std::optional<Homography> solve_homography(const PageCorners& from, const PageCorners& to);

}  // namespace ts::geom
