/*
 * Puts four corners into a fixed order and solves the linear system in eight unknowns that maps
 * one quadrilateral onto another. Both entry points refuse non-finite input first and give nothing
 * rather than a degenerate result. Several tests are negated comparisons, so that a NaN arising on
 * the way fails them too.
 */
#include "geom/perspective.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <utility>

namespace ts::geom {

namespace {

double cross_of(Point a, Point b) { return a.x * b.y - a.y * b.x; }

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

bool all_finite(const PageCorners& corners) {
    return std::ranges::all_of(corners,
                               [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

std::optional<PageCorners> order_page_corners(const PageCorners& corners) {
    if (!all_finite(corners)) return std::nullopt;
    Point centre{0, 0};
    for (const Point p : corners) centre = {centre.x + p.x, centre.y + p.y};
    centre = {centre.x * 0.25, centre.y * 0.25};
    // With y downwards, a growing atan2 angle runs clockwise on screen.
    std::array<std::pair<double, Point>, 4> by_angle;
    for (std::size_t i = 0; i < 4; ++i)
        by_angle[i] = {std::atan2(corners[i].y - centre.y, corners[i].x - centre.x), corners[i]};
    // Insertion sort: equal angles keep their order.
    for (std::size_t i = 1; i < 4; ++i) {
        for (std::size_t j = i; j > 0; --j) {
            if (std::strong_order(by_angle[j].first, by_angle[j - 1].first) >= 0) break;
            std::swap(by_angle[j], by_angle[j - 1]);
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        const Point p = by_angle[i].second, best = by_angle[start].second;
        // A tie keeps the corner met first in angle order.
        if (p.x + p.y < best.x + best.y) start = i;
    }
    PageCorners q;
    for (std::size_t i = 0; i < 4; ++i) q[i] = by_angle[(start + i) % 4].second;

    double min_x = q[0].x, max_x = q[0].x, min_y = q[0].y, max_y = q[0].y;
    for (const Point p : q) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    const double extent = std::max(max_x - min_x, max_y - min_y);
    const double ext2 = extent * extent;
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4], c = q[(i + 2) % 4];
        // Twice the signed area of the triangle a, b, c: positive for a clockwise turn, zero when
        // the three lie in a line. Scaling the limit by the squared extent makes the test
        // independent of units.
        const double turn = cross_of(minus(b, a), minus(c, a));
        if (!(turn > 1e-9 * ext2)) return std::nullopt;
        sum += turn;
    }
    // The four triangles cover the quadrilateral twice, so half the sum is twice its area: 100 by
    // 80 gives four turns of 8000 and 16000 here, against a limit of 0.01.
    if (!(sum * 0.5 > 1e-6 * ext2)) return std::nullopt;
    return q;
}

std::optional<Homography> solve_homography(const PageCorners& from, const PageCorners& to) {
    if (!all_finite(from) || !all_finite(to)) return std::nullopt;
    std::array<std::array<double, 9>, 8> a{};
    for (std::size_t k = 0; k < 4; ++k) {
        const double x = from[k].x, y = from[k].y, tx = to[k].x, ty = to[k].y;
        // From tx = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out so that tx alone stands
        // in the last column.
        a[2 * k] = {x, y, 1, 0, 0, 0, -tx * x, -tx * y, tx};
        a[2 * k + 1] = {0, 0, 0, x, y, 1, -ty * x, -ty * y, ty};
    }
    for (std::size_t j = 0; j < 8; ++j) {
        std::size_t pivot = j;
        for (std::size_t i = j + 1; i < 8; ++i)
            if (std::abs(a[i][j]) >= std::abs(a[pivot][j])) pivot = i;
        if (!(std::abs(a[pivot][j]) >= 1e-12)) return std::nullopt;
        std::swap(a[pivot], a[j]);
        // Rows above the pivot are cleared as well, so each unknown ends up alone in its row and
        // no back substitution is needed.
        for (std::size_t i = 0; i < 8; ++i) {
            if (i == j) continue;
            const double f = a[i][j] / a[j][j];
            if (f == 0) continue;
            for (std::size_t c = 0; c < 9; ++c) a[i][c] -= f * a[j][c];
        }
    }
    Homography result;
    for (std::size_t k = 0; k < 8; ++k) {
        result.h[k] = a[k][8] / a[k][k];
        if (!std::isfinite(result.h[k])) return std::nullopt;
    }
    result.h[8] = 1;
    // Rounding can spoil a solution that passed the pivot test, so each corner is mapped and
    // compared; a target of (900, 0) may be missed by about 0.0009.
    for (std::size_t k = 0; k < 4; ++k) {
        const auto [p, d] = result.map(from[k]);
        if (!std::isfinite(d) || std::abs(d) < 1e-12) return std::nullopt;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        const double tolerance = (std::max(std::abs(to[k].x), std::abs(to[k].y)) + 1) * 1e-6;
        if (std::abs(p.x - to[k].x) > tolerance || std::abs(p.y - to[k].y) > tolerance)
            return std::nullopt;
    }
    return result;
}

}  // namespace ts::geom
