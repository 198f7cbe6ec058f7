// Snapping questions against a page's geometry.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "measure/snapping.hpp"

namespace ts::measure {
namespace {

// Caps the pairs that intersection snapping compares: 256 segments make at most 32,640.
// snap_area_crowded counts against the same number, so the two stay in step.
constexpr std::size_t kGatheredSegments = 256;

Point closest_on(const Segment& s, Point p) {
    const double dx = s[2] - s[0];
    const double dy = s[3] - s[1];
    const double length2 = dx * dx + dy * dy;
    // A segment shorter than 1e-9 has no usable direction, and dividing by its squared length
    // could give NaN.
    if (length2 < 1e-18) return {s[0], s[1]};
    double t = ((p.x - s[0]) * dx + (p.y - s[1]) * dy) / length2;
    // Past either end the nearest point is that end: t = 1.3 becomes 1.
    t = std::clamp(t, 0.0, 1.0);
    return {s[0] + t * dx, s[1] + t * dy};
}

struct Best {
    double tolerance;
    SnapHit hit;

    void offer(Point candidate, double d, SnapKind kind) {
        // Negated so that a NaN distance is refused too. A distance equal to the tolerance counts.
        if (!(d <= tolerance)) return;
        // A later candidate must be nearer by more than 1e-9, so the order of the offers settles
        // ties.
        if (hit.kind != SnapKind::None && !(d < hit.distance - 1e-9)) return;
        hit = {candidate, d, kind};
    }
};

}  // namespace

Measured<SnapHit> snap_to_geometry(const SnapGeometry& geometry, Point point, double tolerance,
                                   const SnapTargets& targets) {
    if (!usable_point(point)) {
        return measure_failure(kGeometryMessage);
    }
    if (!std::isfinite(tolerance) || tolerance < 0 || tolerance > 10000) {
        return measure_failure("snap tolerance must be between 0 and 10000 user units");
    }
    Best best{tolerance, {}};
    if (targets.endpoints) {
        for (Point p : geometry.endpoints) best.offer(p, point_distance(p, point), SnapKind::Endpoint);
    }
    if (targets.midpoints) {
        for (Point p : geometry.midpoints) best.offer(p, point_distance(p, point), SnapKind::Midpoint);
    }
    if (targets.intersections) {
        std::vector<const Segment*> near;
        for (const Segment& s : geometry.segments) {
            // Keeps the first 256 in list order, not the nearest.
            if (near.size() == kGatheredSegments) break;
            if (point_distance(closest_on(s, point), point) <= tolerance) near.push_back(&s);
        }
        for (std::size_t i = 0; i < near.size(); ++i) {
            const Segment& a = *near[i];
            const Point d1{a[2] - a[0], a[3] - a[1]};
            for (std::size_t j = i + 1; j < near.size(); ++j) {
                const Segment& b = *near[j];
                const Point d2{b[2] - b[0], b[3] - b[1]};
                const double den = d1.x * d2.y - d1.y * d2.x;
                // The cross product of the directions is near zero for parallel segments, so
                // overlapping ones yield no crossing.
                if (!std::isfinite(den) || std::fabs(den) < 1e-12) continue;
                const Point e{b[0] - a[0], b[1] - a[1]};
                // Positions along a and b. For (0,0)-(10,10) and (0,10)-(10,0), den is -200 and
                // both come to 0.5, giving (5,5).
                const double s = (e.x * d2.y - e.y * d2.x) / den;
                const double u = (e.x * d1.y - e.y * d1.x) / den;
                if (s < 0 || s > 1 || u < 0 || u > 1) continue;
                const Point crossing{a[0] + s * d1.x, a[1] + s * d1.y};
                // Two near segments may cross far away; offer checks the tolerance again.
                best.offer(crossing, point_distance(crossing, point), SnapKind::Intersection);
            }
        }
    }
    // A foot is never farther than its segment's ends or middle, so offered alongside them it
    // would usually win.
    if (targets.paths && best.hit.kind == SnapKind::None) {
        for (const Segment& s : geometry.segments) {
            const Point foot = closest_on(s, point);
            best.offer(foot, point_distance(foot, point), SnapKind::Path);
        }
    }
    return best.hit;
}

bool snap_area_crowded(const std::vector<Segment>& segments, Point point, double tolerance) {
    std::size_t near = 0;
    for (const Segment& s : segments) {
        if (point_distance(closest_on(s, point), point) <= tolerance && ++near > kGatheredSegments) {
            return true;
        }
    }
    return false;
}

Point snap_angle_45(Point start, Point point) {
    const double length = point_distance(point, start);
    const double theta = std::atan2(point.y - start.y, point.x - start.x);
    const double step = std::numbers::pi / 4;
    // Directions switch halfway between multiples, at 22.5 degrees from each.
    const double snapped = std::round(theta / step) * step;
    return {start.x + length * std::cos(snapped), start.y + length * std::sin(snapped)};
}

}  // namespace ts::measure
