#pragma once
// Paths shared beyond the comment drawings: the cloudy border and the
// smoothed ink stroke.
#include <span>
#include <string>

#include "annot/appearance_writer.hpp"

namespace ts::annot {

// Scallops along every edge of the closed polygon, bulging outwards; at most
// 10,000 per edge, and no more than the content's cap.
void cloud_path(Content& content, std::span<const Point> vertices, double radius);

// The path of one ink stroke through every point: a dot for one point, a
// segment for two, a Catmull-Rom spline of cubic segments for more. Starts
// with "m"; the painting operator is the caller's.
std::string smooth_stroke(std::span<const Point> points);

}  // namespace ts::annot
