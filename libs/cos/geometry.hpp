#pragma once
// The PDF matrix and rectangle, shared by every layer that places things on
// a page (page boxes, content operands, rendering, text extraction).

namespace ts::cos {

// [a b c d e f] maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// Two corners; an operation that returns a box says whether it is normalised
// (lower-left corner first).
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ts::cos
