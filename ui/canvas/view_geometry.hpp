#pragma once
// Points, sizes and rectangles of the document view, in view points (screen
// or content coordinates, y downward).
#include <algorithm>
#include <cmath>

namespace ts::ui {

struct ViewPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewSize {
    float width = 0;
    float height = 0;
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

struct ViewRect {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;

    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    ViewPoint centre() const { return {(min_x + max_x) / 2, (min_y + max_y) / 2}; }
    ViewRect grown(float by) const { return {min_x - by, min_y - by, max_x + by, max_y + by}; }
    // The part inside `limit`; empty (or inverted) when they do not meet.
    ViewRect clipped_to(const ViewRect& limit) const {
        return {std::max(min_x, limit.min_x), std::max(min_y, limit.min_y),
                std::min(max_x, limit.max_x), std::min(max_y, limit.max_y)};
    }
    // Edges count as inside.
    bool contains(ViewPoint p) const {
        return p.x >= min_x && p.x <= max_x && p.y >= min_y && p.y <= max_y;
    }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// Squared distance from the point to the rectangle, 0 inside it.
inline float distance_squared(const ViewRect& r, ViewPoint p) {
    const float dx = p.x < r.min_x ? r.min_x - p.x : (p.x > r.max_x ? p.x - r.max_x : 0.0f);
    const float dy = p.y < r.min_y ? r.min_y - p.y : (p.y > r.max_y ? p.y - r.max_y : 0.0f);
    return dx * dx + dy * dy;
}

// The value when it is finite, else the fallback.
inline float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Rotations are whole quarter turns clockwise; other angles round down to one.
inline unsigned quarter_turns(unsigned degrees) { return (degrees % 360) / 90; }

// A point of the unit square turned clockwise by quarter turns, as the view
// turns a page: 1 → (1 − y, x), 2 → (1 − x, 1 − y), 3 → (y, 1 − x). Any
// point type with x and y: the comment layer turns doubles.
template <class Point = ViewPoint>
Point turn_fraction(Point f, unsigned turns) {
    switch (turns % 4) {
        case 1:
            return {1 - f.y, f.x};
        case 2:
            return {1 - f.x, 1 - f.y};
        case 3:
            return {f.y, 1 - f.x};
        default:
            return f;
    }
}

}  // namespace ts::ui
