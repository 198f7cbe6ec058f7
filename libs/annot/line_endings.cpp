/*
 * Recognises line-ending names and draws the matching shapes as path operators. draw_line_ending
 * takes its size from the border width and a unit vector u from the tip back along the line. The
 * shapes that turn with the line are built from u or vectors derived from it, and the four arrow
 * styles share one helper.
 */
#include "annot/line_endings.hpp"

#include <array>
#include <cmath>

namespace ts::annot {
namespace {

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point scaled(Point a, double k) { return {a.x * k, a.y * k}; }

// The wings are u turned by 30 degrees to either side and s long: tip (0 0), u (1 0) and s 9 give
// about (7.79 4.5) and (7.79 -4.5). A closed arrow is filled and stroked, an open one only
// stroked.
void arrow(Content& content, Point tip, Point u, double s, bool closed) {
    constexpr double kCos = 0.8660254037844387;
    constexpr double kSin = 0.5;
    const Point w1 = add(tip, scaled({u.x * kCos - u.y * kSin, u.x * kSin + u.y * kCos}, s));
    const Point w2 = add(tip, scaled({u.x * kCos + u.y * kSin, -u.x * kSin + u.y * kCos}, s));
    content.point(w1).text("m ").point(tip).text("l ").point(w2).text(closed ? "l h B\n" : "l S\n");
}

}  // namespace

LineEnding parse_line_ending(std::string_view name) {
    // The index is cast to the enum, so the order here must be that of LineEnding: OpenArrow is 4
    // in both.
    static constexpr std::array<std::string_view, 10> kNames = {
        "None", "Square", "Circle", "Diamond", "OpenArrow", "ClosedArrow",
        "Butt", "ROpenArrow", "RClosedArrow", "Slash"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<LineEnding>(i);
    }
    return LineEnding::Unknown;
}

bool draw_line_ending(Content& content, std::string_view style, Point tip, Point other,
                      double border_width) {
    const LineEnding ending = parse_line_ending(style);
    if (ending == LineEnding::None) return true;
    if (ending == LineEnding::Unknown) return false;
    const double length = std::hypot(other.x - tip.x, other.y - tip.y);
    if (!std::isfinite(length)) return false;
    // Two equal points give no direction, and the divisions below would produce NaN. The style is
    // known, so the result is still true.
    if (length == 0) return true;
    // A width of 1 gives s = 9 and r = 4.5; a negative width counts as 0 and gives 6 and 3.
    const double s = 3 * std::max(border_width, 0.0) + 6;
    const double r = s / 2;
    const Point u{(other.x - tip.x) / length, (other.y - tip.y) / length};
    const Point p{-u.y, u.x};
    switch (ending) {
        case LineEnding::Square:
            // The square stays aligned with the axes, whatever the direction of the line.
            content.number(tip.x - r).number(tip.y - r).number(s).number(s).text("re h B\n");
            break;
        case LineEnding::Circle:
            ellipse_path(content, tip.x - r, tip.y - r, tip.x + r, tip.y + r);
            content.text("B\n");
            break;
        case LineEnding::Diamond:
            content.point(add(tip, scaled(u, r))).text("m ").point(add(tip, scaled(p, r)));
            content.text("l ").point(add(tip, scaled(u, -r))).text("l ");
            content.point(add(tip, scaled(p, -r))).text("l h B\n");
            break;
        case LineEnding::OpenArrow:
        case LineEnding::ClosedArrow:
            arrow(content, tip, u, s, ending == LineEnding::ClosedArrow);
            break;
        case LineEnding::ROpenArrow:
        case LineEnding::RClosedArrow:
            // Reversing u puts the wings beyond the tip, away from the line.
            arrow(content, tip, scaled(u, -1), s, ending == LineEnding::RClosedArrow);
            break;
        case LineEnding::Butt:
            content.point(add(tip, scaled(p, -r))).text("m ").point(add(tip, scaled(p, r)));
            content.text("l S\n");
            break;
        case LineEnding::Slash: {
            const Point q{(-u.x - u.y) / std::sqrt(2.0), (u.x - u.y) / std::sqrt(2.0)};
            content.point(add(tip, scaled(q, -r))).text("m ").point(add(tip, scaled(q, r)));
            content.text("l S\n");
            break;
        }
        case LineEnding::None:
        case LineEnding::Unknown:
            break;
    }
    return true;
}

}  // namespace ts::annot
