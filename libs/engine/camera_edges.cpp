/*
 * Finds a sheet by reducing the raster to a coarse luma grid, smoothing it twice and marking thin
 * edge cells with their gradient direction. Those cells vote for straight lines, which are split
 * into level and upright ones. Pairs of each are crossed into quadrilaterals, and the one with the
 * best mix of area and edge support wins. Its corners are then moved onto lines fitted to the edge
 * cells. Everything between the luma grid and the last step of detect_page_corners is measured in
 * grid cells, not pixels.
 */
#include "engine/camera_edges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <numbers>

namespace ts::engine {

namespace {

constexpr double kPi = std::numbers::pi;
// A side's normal and an edge's gradient agree within this many radians,
// either way round.
constexpr float kAngleSlack = 0.35f;
// This is π − 0.35. A difference of 3.0 passes because it is only 0.14 short of a half turn, which
// is the same line with the gradient reversed.
constexpr float kAngleSlackFar = 2.7915928f;

struct EdgeGrid {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<EdgeCell> cells;
    // Gives null outside the grid, so callers may probe past the border. The test is written as a
    // negation so that NaN coordinates are refused too; valid ones are truncated to a cell.
    const EdgeCell* at(double x, double y) const {
        if (!(x >= 0 && y >= 0 && x < width && y < height)) return nullptr;
        return &cells[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
};

// Coordinates beyond the border take the nearest border cell. The grid must have at least one
// cell, which holds for callers that loop over its cells.
float luma_cell(const LumaGrid& g, std::int64_t x, std::int64_t y) {
    x = std::clamp<std::int64_t>(x, 0, g.width - 1);
    y = std::clamp<std::int64_t>(y, 0, g.height - 1);
    return g.cells[static_cast<std::size_t>(y) * g.width + static_cast<std::size_t>(x)];
}

LumaGrid luma_grid(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                   std::uint32_t cell) {
    // Rounds up so that leftover pixels get a cell of their own: 1000 pixels in cells of 3 make
    // 334 columns, the last covering a single pixel. Such a cell is averaged over the pixels it
    // really has.
    LumaGrid grid{(width + cell - 1) / cell, (height + cell - 1) / cell, {}};
    grid.cells.assign(std::size_t{grid.width} * grid.height, 255.0f);
    for (std::uint32_t cy = 0; cy < grid.height; ++cy) {
        const std::uint32_t y1 = std::min((cy + 1) * cell, height);
        for (std::uint32_t cx = 0; cx < grid.width; ++cx) {
            const std::uint32_t x1 = std::min((cx + 1) * cell, width);
            float sum = 0;
            std::uint32_t count = 0;
            for (std::uint32_t y = cy * cell; y < y1; ++y) {
                const std::uint8_t* p = rgba.data() + (std::size_t{y} * width + cx * cell) * 4;
                for (std::uint32_t x = cx * cell; x < x1; ++x, p += 4, ++count) {
                    // The colours are premultiplied, so adding 255 − alpha lays the pixel over
                    // white. A fully transparent pixel counts as white paper, not as black.
                    const float white = 255.0f - p[3];
                    sum +=
                        0.299f * (p[0] + white) + 0.587f * (p[1] + white) + 0.114f * (p[2] + white);
                }
            }
            if (count > 0)
                grid.cells[std::size_t{cy} * grid.width + cx] = sum / static_cast<float>(count);
        }
    }
    return grid;
}

// Reduces the difference to a half turn, so that opposite directions give the same result. An
// angle of −3.0 against a normal of 0.1 gives −3.1, which becomes about 0.04 after adding π.
float angle_apart(float angle, float normal) {
    float delta = std::fmod(angle - normal, static_cast<float>(kPi));
    if (delta < 0) delta += static_cast<float>(kPi);
    return delta;
}

bool angle_matches(float angle, float normal) {
    const float delta = angle_apart(angle, normal);
    return delta < kAngleSlack || delta > kAngleSlackFar;
}

// The fit takes the bounds themselves as well.
bool angle_matches_closed(float angle, float normal) {
    const float delta = angle_apart(angle, normal);
    return delta <= kAngleSlack || delta >= kAngleSlackFar;
}

// Takes Sobel gradients, drops the weak ones and keeps only cells that are a local maximum along
// their own gradient, so that a soft edge several cells wide shrinks to a thin line.
EdgeGrid edge_cells(const LumaGrid& g) {
    const std::size_t count = g.cells.size();
    std::vector<float> magnitude(count), angle(count);
    for (std::int64_t y = 0; y < g.height; ++y) {
        for (std::int64_t x = 0; x < g.width; ++x) {
            const auto c = [&](int dx, int dy) { return luma_cell(g, x + dx, y + dy); };
            const float gx =
                (c(1, -1) + 2 * c(1, 0) + c(1, 1)) - (c(-1, -1) + 2 * c(-1, 0) + c(-1, 1));
            const float gy =
                (c(-1, 1) + 2 * c(0, 1) + c(1, 1)) - (c(-1, -1) + 2 * c(0, -1) + c(1, -1));
            const std::size_t i =
                static_cast<std::size_t>(y) * g.width + static_cast<std::size_t>(x);
            magnitude[i] = std::hypot(gx, gy);
            angle[i] = std::atan2(gy, gx);
        }
    }
    std::vector<float> finite;
    finite.reserve(count);
    for (const float m : magnitude)
        if (std::isfinite(m)) finite.push_back(m);
    float threshold = 24;
    if (!finite.empty()) {
        // Picks the magnitude at the 98th percentile; with 100 finite values that is index 98. A
        // quarter of it is the threshold, so 400 there gives 100. The floor of 24 keeps faint
        // variation in a flat picture from becoming edges.
        const std::size_t at = finite.size() * 49 / 50;
        std::ranges::nth_element(finite, finite.begin() + static_cast<std::ptrdiff_t>(at),
                                 [](float a, float b) { return std::strong_order(a, b) < 0; });
        threshold = std::max(24.0f, 0.25f * finite[at]);
    }
    const auto magnitude_at = [&](std::int64_t x, std::int64_t y) {
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0.0f;
        return magnitude[static_cast<std::size_t>(y) * g.width + static_cast<std::size_t>(x)];
    };
    EdgeGrid edges{g.width, g.height, std::vector<EdgeCell>(count)};
    // Leaves out the two outermost cells on each side. The signed 64-bit bounds mean that a grid
    // under five cells simply runs no iteration.
    for (std::int64_t y = 2; y + 3 <= std::int64_t{g.height}; ++y) {
        for (std::int64_t x = 2; x + 3 <= std::int64_t{g.width}; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * g.width + static_cast<std::size_t>(x);
            const float m = magnitude[i];
            if (!(m >= threshold)) continue;
            // Rounding gives a step of −1, 0 or 1 on each axis towards the neighbour the gradient
            // points at. An angle of 0.3 gives (1, 0), so the cell is compared with those to its
            // left and right.
            const auto dx = static_cast<std::int64_t>(std::round(std::cos(angle[i])));
            const auto dy = static_cast<std::int64_t>(std::round(std::sin(angle[i])));
            // Equal neighbours do not rule each other out, so an edge whose peak is shared by two
            // cells keeps both instead of losing the line.
            if (!(m >= magnitude_at(x + dx, y + dy) && m >= magnitude_at(x - dx, y - dy))) continue;
            edges.cells[i] = {true, m, angle[i]};
        }
    }
    return edges;
}

// Collects votes in a table with one row for each degree from 0 to 179 and one column for each
// whole distance from −r to r, then takes out the strongest peaks one by one. The lines come back
// strongest first; a grid without edges gives an empty list.
std::vector<HoughLine> hough_lines(const EdgeGrid& edges) {
    const double gw = edges.width, gh = edges.height;
    const double diagonal = std::sqrt(gw * gw + gh * gh);
    const auto r = static_cast<std::int64_t>(std::ceil(diagonal));
    const std::int64_t columns = 2 * r + 1;
    std::vector<float> accumulator(static_cast<std::size_t>(180 * columns), 0.0f);
    std::array<double, 180> cosines, sines;
    for (int d = 0; d < 180; ++d) {
        cosines[d] = std::cos(d * kPi / 180.0);
        sines[d] = std::sin(d * kPi / 180.0);
    }
    for (std::uint32_t y = 0; y < edges.height; ++y) {
        for (std::uint32_t x = 0; x < edges.width; ++x) {
            const EdgeCell& cell = edges.cells[std::size_t{y} * edges.width + x];
            if (!cell.edge) continue;
            double degrees = std::fmod(cell.angle * 57.29577951308232, 180.0);
            if (degrees < 0) degrees += 180;
            const auto centre = static_cast<std::int64_t>(std::round(degrees));
            // A cell votes only within 6 degrees of its own gradient, weighted by magnitude,
            // instead of for all 180 angles. The angle wraps: a centre of 2 with d = −4 votes in
            // row 176, and the distance is computed from that row's own sine and cosine.
            for (std::int64_t d = centre - 6; d <= centre + 6; ++d) {
                const std::int64_t t = ((d % 180) + 180) % 180;
                const std::int64_t column =
                    static_cast<std::int64_t>(std::round(x * cosines[t] + y * sines[t])) + r;
                const std::int64_t index = t * columns + column;
                if (column >= 0 && index < std::ssize(accumulator))
                    accumulator[static_cast<std::size_t>(index)] += cell.magnitude;
            }
        }
    }
    const auto largest = [&] {
        std::size_t best = 0;
        for (std::size_t i = 1; i < accumulator.size(); ++i)
            if (accumulator[i] >= accumulator[best]) best = i;
        return best;
    };
    const float highest = accumulator[largest()];
    std::vector<HoughLine> lines;
    while (lines.size() < 24) {
        const std::size_t peak = largest();
        const float value = accumulator[peak];
        // Stops at peaks under 8 % of the strongest. The test for zero ends the loop at once when
        // no cell voted, as the highest is then 0 too.
        if (value <= 0 || value < 0.08f * highest) break;
        const auto row = static_cast<std::int64_t>(peak) / columns;
        const auto column = static_cast<std::int64_t>(peak) % columns;
        lines.push_back(
            {static_cast<double>(row) * 0.017453292519943295, static_cast<double>(column - r)});
        // Clears 13 by 13 entries around the peak so that the next round does not find the same
        // line again. With r = 100, a peak in row 2 and column 150 (ρ = 50) reaches row −4, which
        // is cleared as row 176 around column 50 (ρ = −50).
        for (std::int64_t dt = -6; dt <= 6; ++dt) {
            std::int64_t t = row + dt, base = column;
            // Past either end of the angles the same line has the opposite normal.
            if (t < 0)
                t += 180, base = 2 * r - column;
            else if (t >= 180)
                t -= 180, base = 2 * r - column;
            for (std::int64_t dc = -6; dc <= 6; ++dc)
                if (base + dc >= 0 && base + dc <= 2 * r)
                    accumulator[static_cast<std::size_t>(t * columns + base + dc)] = 0;
        }
    }
    return lines;
}

// Solves the two line equations by Cramer's rule. The determinant is the sine of the angle between
// the lines, so near zero they are parallel and there is no crossing. For x = 10 (θ = 0) and y =
// 20 (θ = 90°) it is 1 and the point is (10, 20).
std::optional<geom::Point> crossing(const HoughLine& a, const HoughLine& b) {
    const double det =
        std::cos(a.theta) * std::sin(b.theta) - std::sin(a.theta) * std::cos(b.theta);
    if (std::abs(det) < 1e-6) return std::nullopt;
    const geom::Point p{(std::sin(b.theta) * a.rho - std::sin(a.theta) * b.rho) / det,
                        (std::cos(a.theta) * b.rho - std::cos(b.theta) * a.rho) / det};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// Needs the corners in order around the outline; the absolute value makes the direction of travel
// irrelevant.
double shoelace_area(const geom::PageCorners& c) {
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i)
        sum += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    return std::abs(sum) * 0.5;
}

struct SideFrame {
    double length = 0;
    double ux = 0, uy = 0;
    float normal = 0;
};

// The normal is the direction turned by a quarter, so a level side gets π/2. Two equal points
// divide by zero here, which is why callers test the length before they use the other fields.
SideFrame side_frame(geom::Point a, geom::Point b) {
    SideFrame f;
    f.length = std::hypot(b.x - a.x, b.y - a.y);
    f.ux = (b.x - a.x) / f.length;
    f.uy = (b.y - a.y) / f.length;
    f.normal = static_cast<float>(std::atan2(f.ux, -f.uy));
    return f;
}

// The share of points along the side with a matching edge cell within two
// cells across it.
double side_support(const EdgeGrid& edges, geom::Point a, geom::Point b) {
    const SideFrame f = side_frame(a, b);
    if (!(f.length >= 1)) return 0;
    // Takes about one sample for every two cells. A side of 100 cells gets 50 samples, from 0.059
    // to 0.941 of its length, which keeps clear of the corners, where the adjoining side's edges
    // would interfere.
    const auto n = static_cast<std::int64_t>(std::clamp(f.length / 2, 8.0, 200.0));
    std::int64_t supported = 0;
    for (std::int64_t s = 0; s < n; ++s) {
        const double t = 0.05 + 0.9 * (static_cast<double>(s) + 0.5) / static_cast<double>(n);
        const double px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
        for (int m = -2; m <= 2; ++m) {
            const EdgeCell* cell = edges.at(std::round(px - m * f.uy), std::round(py + m * f.ux));
            if (cell && cell->edge && angle_matches(cell->angle, f.normal)) {
                // Leaving the loop at the first match counts a sample once, so the share cannot
                // exceed 1 on a thick edge.
                ++supported;
                break;
            }
        }
    }
    return static_cast<double>(supported) / static_cast<double>(n);
}

struct FittedLine {
    geom::Point through;
    double dx = 0, dy = 0;
};

// Gathers edge cells that point the right way, lie within 3 cells of the side and belong to its
// middle 90 %, then fits a line to them. Fewer than 10 such cells give no fit.
std::optional<FittedLine> fitted_side(const EdgeGrid& edges, geom::Point a, geom::Point b) {
    const SideFrame f = side_frame(a, b);
    if (!(f.length >= 4)) return std::nullopt;
    const auto low = [](double v) { return std::max(std::floor(v) - 3, 0.0); };
    const auto x0 = low(std::min(a.x, b.x)), y0 = low(std::min(a.y, b.y));
    // Subtracting 1.0 rather than 1 does the arithmetic in double. The box is cut to the grid
    // because a candidate's corners may lie slightly outside it.
    const double x1 = std::min(std::ceil(std::max(a.x, b.x)) + 3, edges.width - 1.0);
    const double y1 = std::min(std::ceil(std::max(a.y, b.y)) + 3, edges.height - 1.0);
    std::vector<geom::Point> points;
    for (double y = y0; y <= y1; ++y) {
        for (double x = x0; x <= x1; ++x) {
            const EdgeCell* cell = edges.at(x, y);
            if (!cell || !cell->edge || !angle_matches_closed(cell->angle, f.normal)) continue;
            const double t = (f.ux * (x - a.x) + f.uy * (y - a.y)) / f.length;
            if (t < 0.05 || t > 0.95) continue;
            if (std::abs((y - a.y) * f.ux - (x - a.x) * f.uy) > 3) continue;
            points.push_back({x, y});
        }
    }
    if (points.size() < 10) return std::nullopt;
    double mx = 0, my = 0;
    for (const geom::Point p : points) mx += p.x, my += p.y;
    mx /= static_cast<double>(points.size());
    my /= static_cast<double>(points.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const geom::Point p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    // This is the axis of greatest spread, which minimises distances square to the line, so
    // upright sides need no special case. For points in one column sxx and sxy are 0, atan2 gives
    // π, and half of it is upright.
    const double alpha = std::atan2(2 * sxy, sxx - syy) / 2;
    return FittedLine{{mx, my}, std::cos(alpha), std::sin(alpha)};
}

std::optional<geom::Point> fitted_crossing(const FittedLine& a, const FittedLine& b) {
    const double cross = a.dx * b.dy - a.dy * b.dx;
    if (std::abs(cross) < 1e-6) return std::nullopt;
    const double ex = b.through.x - a.through.x, ey = b.through.y - a.through.y;
    // The distance to walk from a's centre along a's direction to reach b. It is in cells because
    // the direction has length 1.
    const double s = (ex * b.dy - ey * b.dx) / cross;
    const geom::Point p{a.through.x + s * a.dx, a.through.y + s * a.dy};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// The corners moved onto least-squares fits of the edge cells along each
// side, unless a side gives too little to fit or a corner moves far.
geom::PageCorners refined_corners(const EdgeGrid& edges, const geom::PageCorners& c) {
    std::array<FittedLine, 4> fits;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto fit = fitted_side(edges, c[i], c[(i + 1) % 4]);
        // One side without a fit leaves all four corners as they were, so fitted and unfitted
        // sides are not mixed.
        if (!fit) return c;
        fits[i] = *fit;
    }
    geom::PageCorners moved;
    for (std::size_t i = 0; i < 4; ++i) {
        // Side i runs from corner i to the next, so corner i is where side i meets the one before
        // it; corner 0 uses sides 3 and 0.
        const auto p = fitted_crossing(fits[(i + 3) % 4], fits[i]);
        if (!p || std::hypot(p->x - c[i].x, p->y - c[i].y) > 6) return c;
        moved[i] = *p;
    }
    return geom::order_page_corners(moved).value_or(c);
}

}  // namespace

// Writes to a separate grid because each mean needs the unsmoothed neighbours. The nine weights
// add up to 16, hence the factor 0.0625, and flat areas keep their value.
LumaGrid smooth_grid(const LumaGrid& grid) {
    LumaGrid out{grid.width, grid.height, std::vector<float>(grid.cells.size())};
    static constexpr float kWeights[3] = {1, 2, 1};
    for (std::int64_t y = 0; y < grid.height; ++y) {
        for (std::int64_t x = 0; x < grid.width; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += kWeights[dx + 1] * kWeights[dy + 1] * luma_cell(grid, x + dx, y + dy);
            out.cells[static_cast<std::size_t>(y) * grid.width + static_cast<std::size_t>(x)] =
                sum * 0.0625f;
        }
    }
    return out;
}

std::optional<geom::PageCorners> detect_page_corners(std::span<const std::uint8_t> rgba,
                                                     std::uint32_t width, std::uint32_t height) {
    if (width < 16 || height < 16 || rgba.size() != std::uint64_t{width} * height * 4)
        return std::nullopt;
    const std::uint32_t longer = std::max(width, height);
    // Rounds up so that the grid's longer side is at most 400 cells: 1600 pixels give cells of 4,
    // 1000 give cells of 3. Small rasters keep one pixel a cell.
    const std::uint32_t cell = std::max<std::uint32_t>(1, (longer + 399) / 400);
    const LumaGrid grid = smooth_grid(smooth_grid(luma_grid(rgba, width, height, cell)));
    // Not always equal to the cell size, since the last cell may be partial: 1000 pixels over 334
    // cells make 2.994.
    const double factor = static_cast<double>(longer) / std::max(grid.width, grid.height);
    const EdgeGrid edges = edge_cells(grid);

    std::vector<HoughLine> across, upright;
    for (const HoughLine& line : hough_lines(edges)) {
        // Theta is the direction of the normal, so a value near 90 degrees means a level line.
        const bool level = std::abs(line.theta * 180.0 / kPi - 90.0) <= 45.0;
        (level ? across : upright).push_back(line);
    }
    if (across.size() < 2 || upright.size() < 2) return std::nullopt;

    const double gw = grid.width, gh = grid.height;
    std::optional<geom::PageCorners> best;
    double best_quality = 0;
    // With at most 24 lines there are at most 66 × 66 = 4356 quadrilaterals. The cheap tests on
    // order, position and area come first because the support test walks along all sides.
    for (std::size_t i = 0; i < across.size(); ++i) {
        for (std::size_t j = i + 1; j < across.size(); ++j) {
            for (std::size_t k = 0; k < upright.size(); ++k) {
                for (std::size_t l = k + 1; l < upright.size(); ++l) {
                    // The crossings are taken around the outline: along the first level line, then
                    // back along the second.
                    const auto a = crossing(across[i], upright[k]),
                               b = crossing(across[i], upright[l]);
                    const auto c = crossing(across[j], upright[l]),
                               d = crossing(across[j], upright[k]);
                    if (!a || !b || !c || !d) continue;
                    const auto ordered = geom::order_page_corners({*a, *b, *c, *d});
                    if (!ordered) continue;
                    // Allows corners up to 2 % outside, which is 8 cells on a grid 400 wide, so a
                    // sheet slightly cut off still counts.
                    const bool inside = std::ranges::all_of(*ordered, [&](geom::Point p) {
                        return p.x >= -0.02 * gw && p.x <= 1.02 * gw && p.y >= -0.02 * gh &&
                               p.y <= 1.02 * gh;
                    });
                    if (!inside) continue;
                    const double area = shoelace_area(*ordered);
                    if (!(area >= 0.12 * gw * gh)) continue;
                    double total = 0;
                    bool backed = true;
                    // Stops at the first side with too little support. The total is then
                    // incomplete, but the candidate is dropped before it is used.
                    for (std::size_t s = 0; s < 4 && backed; ++s) {
                        const double score =
                            side_support(edges, (*ordered)[s], (*ordered)[(s + 1) % 4]);
                        backed = score >= 0.55;
                        total += score;
                    }
                    if (!backed) continue;
                    const double mean = total / 4;
                    // Squaring the mean lets good support outweigh size: an area of 50000 at 0.9
                    // scores 40500, while 60000 at 0.7 scores only 29400.
                    const double quality = area * mean * mean;
                    if (!best || quality > best_quality) best = *ordered, best_quality = quality;
                }
            }
        }
    }
    if (!best) return std::nullopt;
    geom::PageCorners corners = refined_corners(edges, *best);
    // Adding half a cell moves from a cell's index to its centre before scaling. With a factor of
    // 2, cell 75 covers pixels 150 and 151, and its centre is at 151.
    for (geom::Point& p : corners) p = {(p.x + 0.5) * factor, (p.y + 0.5) * factor};
    return corners;
}

}  // namespace ts::engine
