#pragma once
// The shapes field detection finds on a page: empty boxes that can hold a
// field and horizontal rules a field can sit on, in points with y upward.
#include <cmath>
#include <cstddef>
#include <vector>

namespace ts::forms {

struct ShapeRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};

inline bool finite(const ShapeRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

struct DetectedShapes {
    std::vector<ShapeRect> boxes;  // x0 < x1, y0 < y1
    std::vector<ShapeRect> lines;  // y0 == y1, x0 < x1
    friend bool operator==(const DetectedShapes&, const DetectedShapes&) = default;
};

// Either producer stops at this many boxes and at this many lines.
inline constexpr std::size_t kMaxDetectedShapes = 4000;

}  // namespace ts::forms
