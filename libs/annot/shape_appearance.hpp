#pragma once
// Paths shared beyond the comment drawings: the cloudy border and the
// smoothed ink stroke.
#include <span>
#include <string>
#include <vector>

#include "annot/appearance_writer.hpp"

namespace ts::annot {

// Scallops along every edge of the closed polygon, bulging outwards; at most
// 10,000 per edge, and no more than the content's cap.
void cloud_path(Content& content, std::span<const Point> vertices, double radius);

// One cubic Bezier segment: two control points and the end point.
struct CubicSegment {
    Point c1;
    Point c2;
    Point end;
};

// The Catmull-Rom spline through the points: n - 1 cubic segments, the ends
// repeating the first and last point; none for fewer than two points.
std::vector<CubicSegment> smooth_stroke(std::span<const Point> points);

// The path of one ink stroke through every point: a dot for one point, a
// segment for two, the smoothed spline for more. Starts with "m"; the
// painting operator is the caller's.
std::string ink_stroke_path(std::span<const Point> points);

}  // namespace ts::annot
