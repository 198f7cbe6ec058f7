#pragma once
// Snapping targets of a page's drawing: the straight pieces, end points and
// midpoints of every painted path (curves flattened), found once per page,
// and the questions the measure tool asks against them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "measure/measure_scale.hpp"

namespace ts::measure {

using Segment = std::array<double, 4>;  // x1, y1, x2, y2

struct SnapGeometry {
    std::vector<Segment> segments;
    std::vector<Point> endpoints;
    std::vector<Point> midpoints;
    std::uint64_t unreadable_streams = 0;
    bool truncated = false;  // a limit stopped the extraction
};

// Limits of one extraction.
inline constexpr std::size_t kSnapSegments = 20'000;
inline constexpr std::size_t kSnapPoints = 40'000;
inline constexpr std::size_t kSnapContentBytes = std::size_t{16} << 20;
inline constexpr std::size_t kSnapInterpretations = 4'096;
inline constexpr std::size_t kSnapFormDepth = 31;
inline constexpr std::size_t kSnapSavedStates = 256;

struct SnapTargets {
    bool endpoints = true;
    bool midpoints = true;
    bool intersections = true;
    bool paths = true;
};

enum class SnapKind : std::uint8_t { Endpoint = 0, Midpoint, Intersection, Path, None };

struct SnapHit {
    Point point;
    double distance = 0;
    SnapKind kind = SnapKind::None;
};

Measured<SnapGeometry> snap_geometry(const cos::Document& document, std::size_t page);
Measured<SnapHit> snap_to_geometry(const SnapGeometry& geometry, Point point, double tolerance,
                                   const SnapTargets& targets);
// More segments near the point than intersection snapping looks at.
bool snap_area_crowded(const std::vector<Segment>& segments, Point point, double tolerance);
// Same length from the start, direction on the nearest multiple of 45 degrees.
Point snap_angle_45(Point start, Point point);

}  // namespace ts::measure
