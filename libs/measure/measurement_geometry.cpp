// Checking and computing measurements from their vertices and scale.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "measure/measurements.hpp"

namespace ts::measure {
namespace {

constexpr std::size_t kMaxVertices = 2048;
// Compared with distances between raw vertices, before any scale factor is applied.
constexpr double kDistinct = 1e-6;

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

bool edges_cross(Point p0, Point p1, Point q0, Point q1) {
    const Point d1 = minus(p1, p0);
    const Point d2 = minus(q1, q0);
    const double den = cross(d1, d2);
    // Keeps the divisions below away from zero; parallel edges count as not crossing.
    if (!std::isfinite(den) || std::fabs(den) < 1e-12) return false;
    const Point e = minus(q0, p0);
    const double t = cross(e, d2) / den;
    const double u = cross(e, d1) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Whether any two edges of the closed polygon that share no vertex cross.
// Only edges whose boxes overlap are tested: a sweep along x keeps the edges
// whose x range is still open, so a long boundary of small edges costs far
// less than every pair.
bool boundary_intersects_itself(const std::vector<Point>& v, std::size_t n) {
    // Takes n apart from v.size() so that a repeated closing vertex can be left out; indices wrap
    // at n.
    struct Edge {
        double x0, x1, y0, y1;
        std::size_t index;
    };
    std::vector<Edge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = v[i];
        const Point b = v[(i + 1) % n];
        // A little slack so that rounding never hides a crossing the exact
        // test would see at a box edge.
        const double slack =
            1e-9 * (1 + std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}));
        // The index survives the sort below, which is how neighbouring edges are still recognised.
        edges.push_back({std::min(a.x, b.x) - slack, std::max(a.x, b.x) + slack,
                         std::min(a.y, b.y) - slack, std::max(a.y, b.y) + slack, i});
    }
    // Ascending x0 is what lets the sweep drop an edge for good once its x1 lies behind the
    // current edge.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.x0 < r.x0; });
    std::vector<const Edge*> open;
    for (const Edge& edge : edges) {
        std::erase_if(open, [&](const Edge* o) { return o->x1 < edge.x0; });
        for (const Edge* other : open) {
            if (other->y1 < edge.y0 || edge.y1 < other->y0) continue;
            const std::size_t i = std::min(edge.index, other->index);
            const std::size_t j = std::max(edge.index, other->index);
            // Neighbours share a vertex, which edges_cross would report as a meeting; the first
            // and last edges are neighbours too. In a square only the pairs 0-2 and 1-3 are
            // tested.
            if (j < i + 2 || (i == 0 && j == n - 1)) continue;
            if (edges_cross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return true;
        }
        open.push_back(&edge);
    }
    return false;
}

// The buffer suits validated scales: the largest double has 309 digits before the point, and a
// precision of at most 6 adds little.
std::string fixed_text(double value, std::uint8_t precision) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (result.ec != std::errc{}) return "0";
    return std::string(buffer.data(), result.ptr);
}

Measured<void> check_vertices(const std::vector<Point>& vertices) {
    if (vertices.size() > kMaxVertices) return measure_failure(kGeometryMessage);
    for (const Point& p : vertices) {
        if (!usable_coordinate(p.x) || !usable_coordinate(p.y)) {
            return measure_failure(kGeometryMessage);
        }
    }
    return {};
}

}  // namespace

std::string_view measure_kind_text(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::Distance:
            return "distance";
        case MeasureKind::Perimeter:
            return "perimeter";
        case MeasureKind::Area:
            return "area";
    }
    return "area";
}

// Runs from cheap to costly: coordinates and counts first, the crossing test last.
Measured<void> validate_measurement_geometry(MeasureKind kind, const std::vector<Point>& vertices) {
    if (auto usable = check_vertices(vertices); !usable) return usable;
    const std::size_t count = vertices.size();
    if (kind == MeasureKind::Distance && count != 2) {
        return measure_failure("distance needs exactly two points");
    }
    if (kind == MeasureKind::Perimeter && count < 2) {
        return measure_failure("perimeter needs at least two points");
    }
    if (kind == MeasureKind::Area && count < 3) {
        return measure_failure("area needs at least three points");
    }
    const auto apart = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // An area may repeat its first vertex at the end. A square given as five points keeps four;
    // otherwise its first and fourth edges would meet at the shared corner without being
    // neighbours and be refused. Requiring four points leaves at least three.
    std::size_t kept = count;
    if (kind == MeasureKind::Area && count >= 4 &&
        apart(vertices.back(), vertices.front()) < kDistinct) {
        --kept;
    }
    for (std::size_t i = 0; i + 1 < kept; ++i) {
        if (apart(vertices[i], vertices[i + 1]) < kDistinct) {
            return measure_failure("adjacent measurement vertices must be distinct");
        }
    }
    if (kind == MeasureKind::Area && boundary_intersects_itself(vertices, kept)) {
        return measure_failure("area boundary must not intersect itself");
    }
    return {};
}

// Checks coordinates and scale itself but not the vertex count or shape; those are
// validate_measurement_geometry's part.
Measured<MeasureResult> compute_measurement(MeasureKind kind, const std::vector<Point>& vertices,
                                            const MeasureScale& scale) {
    if (auto usable = check_vertices(vertices); !usable) return std::unexpected(usable.error());
    if (auto valid = validate_scale(scale); !valid) return std::unexpected(valid.error());
    const double x = scale.x_factor;
    const double y = scale.y_factor;
    const std::size_t n = vertices.size();
    MeasureResult result;
    result.kind = kind;
    double sum = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Each axis is scaled before hypot because the factors may differ. From (0,0) to (3,4)
        // with both factors 2 gives hypot(6,8) = 10.
        sum += std::hypot((vertices[i + 1].x - vertices[i].x) * x,
                          (vertices[i + 1].y - vertices[i].y) * y);
    }
    result.length = scale.distance_factor * sum;
    if (n >= 3) {
        double s = -0.0;
        // Measuring from the first vertex keeps the products small, so a shape far from the page
        // origin loses less precision.
        const Point origin = vertices.front();
        for (std::size_t i = 0; i < n; ++i) {
            // Sums signed triangles. A square of side 10 gives 50 + 50 = 100; a repeated closing
            // vertex adds nothing.
            s += 0.5 * cross(minus(vertices[i], origin), minus(vertices[(i + 1) % n], origin));
        }
        // Taking the absolute value makes the drawing direction irrelevant. With both factors 0.5,
        // a page area of 100 becomes 25 before area_factor.
        result.area = ((std::fabs(s) * x) * y) * scale.area_factor;
    }
    if (n > 0) {
        result.dx = (vertices.back().x - vertices.front().x) * x;
        result.dy = (vertices.back().y - vertices.front().y) * y;
    }
    // Turns radians into degrees: equal positive dx and dy give 45. A path that ends where it
    // began gives 0 or 180 in magnitude, depending on the signs of its zeros.
    result.angle = std::atan2(result.dy, result.dx) * 57.29577951308232;
    const bool area = kind == MeasureKind::Area;
    result.value = area ? result.area : result.length;
    result.unit = area ? scale.area_unit : scale.distance_unit;
    if (!std::isfinite(result.value)) return measure_failure("measurement overflows its scale");
    result.text = fixed_text(result.value, scale.precision) + " " + result.unit;
    return result;
}

}  // namespace ts::measure
