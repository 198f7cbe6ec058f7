#pragma once
// What the document view knows of each page of a document.
#include <cstdint>
#include <string>

namespace ts::ui {

struct PageInfo {
    // Page box corners in PDF space (points, y upward).
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    // Size as displayed, with the page's own rotation applied (points).
    float width = 0;
    float height = 0;
    std::uint16_t rotation = 0;  // degrees: 0, 90, 180 or 270
    std::string label;           // display label; empty when the page has none
};

// A page side as the view uses it: pages under one point, and sizes that are
// not numbers, count as one point.
inline float usable_side(float side) { return side >= 1.0f && side < 1e30f ? side : 1.0f; }

}  // namespace ts::ui
