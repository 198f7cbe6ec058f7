/*
 * Decides whether the geometry of a new comment can be used and works out its annotation
 * rectangle, without touching a document. new_comment_rect picks a branch by kind. Box-shaped
 * kinds go through a check of their two corners, while lines, strokes and polygons collect their
 * points in a Box that is then grown to make room for the border, line endings or cloud edge. Bad
 * geometry comes back as a refusal whose text names the problem.
 */
#include "annot/new_comment_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "annot/comment_builders.hpp"
#include "base/overloaded.hpp"

namespace ts::annot {
namespace {

// Starts inside out, with infinite sides, so that the first point added sets all four. A box
// without points must not reach rect(), so callers refuse empty lists first.
struct Box {
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = std::numeric_limits<double>::infinity();
    double x1 = -std::numeric_limits<double>::infinity();
    double y1 = -std::numeric_limits<double>::infinity();

    // A NaN coordinate leaves the sides unchanged, since comparisons with it are false. The bounds
    // alone therefore can't reveal a bad point, and the points need their own check.
    void add(Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Box grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    std::array<double, 4> rect() const { return {x0, y0, x1, y1}; }
};

// `what` carries the reason in brackets too: "rectangle (too small)" becomes "invalid rectangle
// (too small)".
AnnotError refused_invalid(std::string_view what) {
    return AnnotError{AnnotError::Refused{"invalid " + std::string(what)}};
}

// True for an empty list, so callers have to check the count themselves.
bool all_usable(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(), [](Point p) { return usable(p); });
}

// The box of the given points: a line's two points, a callout's knee and tip.
Box points_bounds(std::span<const Point> points) {
    // Polygons and connected lines get their bounds here before their points are checked; the
    // result is only used once those checks pass.
    Box box;
    for (Point p : points) box.add(p);
    return box;
}

// Extends the box by the control points of the stroke's smoothed curve.
void control_points_bounds(Box& box, std::span<const Point> p) {
    const std::size_t n = p.size();
    // With two points the control points would lie on the segment between them, which the box
    // already covers.
    if (n < 3) return;
    // Indexes past either end repeat the end point, which gives the first and last segments the
    // neighbours they lack. The index is signed because the first segment asks for -1.
    auto at = [&](std::ptrdiff_t i) {
        return p[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(n) - 1))];
    };
    // Each segment is a Bézier curve whose control points lie a sixth of the neighbours' distance
    // away from its ends. Such a curve stays within the hull of its ends and control points, so
    // adding them is enough to enclose it. For (0,0), (12,0), (12,12) the first segment adds (2,0)
    // and (10,-2), and the second adds (14,2) and (12,10), so the box grows to 0, -2, 14, 12.
    for (std::ptrdiff_t i = 0; i + 1 < std::ptrdiff_t(n); ++i) {
        const Point prev = at(i - 1), cur = at(i), next = at(i + 1), after = at(i + 2);
        box.add({cur.x + (next.x - prev.x) / 6, cur.y + (next.y - prev.y) / 6});
        box.add({next.x - (after.x - cur.x) / 6, next.y - (after.y - cur.y) / 6});
    }
}

// One rectangle around all the quads, whatever order their corners come in. A single unusable
// coordinate refuses the whole list, with the same message as an empty one.
AnnotResult<std::array<double, 4>> quads_rect(const std::vector<Quad>& quads) {
    if (quads.empty()) return std::unexpected(refused_invalid("text area (no quadrilaterals)"));
    Box box;
    for (const Quad& quad : quads) {
        for (std::size_t i = 0; i < quad.size(); i += 2) {
            if (!usable(quad[i]) || !usable(quad[i + 1])) {
                return std::unexpected(refused_invalid("text area (no quadrilaterals)"));
            }
            box.add({quad[i], quad[i + 1]});
        }
    }
    return box.rect();
}

// Corners usable and the box at least `least` on both sides (above 0 when
// `least` is 0).
AnnotResult<std::array<double, 4>> corners(Point a, Point b, double least, std::string_view what) {
    if (!usable(a) || !usable(b)) return std::unexpected(refused_invalid(what));
    const auto rect = corners_rect(a, b);
    const double w = rect[2] - rect[0], h = rect[3] - rect[1];
    // A box 0.5 wide and 50 high fails with `least` 1 but passes with `least` 0, where only a side
    // of zero length is refused.
    const bool big_enough = least > 0 ? w >= least && h >= least : w > 0 && h > 0;
    if (!big_enough) return std::unexpected(refused_invalid(what));
    return rect;
}

// Empty strokes are skipped as long as one stroke has a point. A single point is enough: (10,10)
// with width 1 is grown by 1.5 to 8.5, 8.5, 11.5, 11.5.
AnnotResult<std::array<double, 4>> strokes_rect(const std::vector<Stroke>& strokes, double w) {
    Box box;
    bool any = false;
    for (const Stroke& stroke : strokes) {
        if (!all_usable(stroke)) return std::unexpected(refused_invalid("drawing (no points)"));
        for (Point p : stroke) box.add(p);
        control_points_bounds(box, stroke);
        any = any || !stroke.empty();
    }
    if (!any) return std::unexpected(refused_invalid("drawing (no points)"));
    return box.grown(w / 2 + 1).rect();
}

// An ending at either end widens all four sides, by 9 for a width of 1. The margin grows with the
// line width.
double ending_margin(LineEnding start, LineEnding end, double w) {
    return start != LineEnding::None || end != LineEnding::None ? 3 * w + 6 : 0;
}

}  // namespace

// Checks nothing: equal corners give a rectangle of zero size, which corners() refuses.
std::array<double, 4> corners_rect(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

AnnotResult<std::array<double, 4>> new_comment_rect(const NewComment& comment) {
    using Rect = AnnotResult<std::array<double, 4>>;
    // A negative width counts as 0; otherwise the margins below could shrink the box instead of
    // growing it.
    const double w = std::max(comment.width, 0.0);
    auto box_of = [](Point a, Point b, std::string_view what) { return corners(a, b, 1, what); };
    auto note_box = [](Point p) -> Rect {
        if (!usable(p)) return std::unexpected(refused_invalid("position"));
        // The position is the top left corner of a 20 by 20 icon: (100, 700) gives 100, 680, 120,
        // 700.
        return std::array<double, 4>{p.x, p.y - 20, p.x + 20, p.y};
    };
    // There is a branch for each kind and no catch-all, so a kind added to the variant needs one
    // here as well. All of them name the same return type, which std::visit requires.
    return std::visit(
        base::Overloaded{
            [&](const kinds::StickyNote& k) -> Rect { return note_box(k.position); },
            [&](const kinds::FileAttachment& k) -> Rect { return note_box(k.position); },
            [&](const kinds::TextMarkup& k) -> Rect { return quads_rect(k.quads); },
            [&](const kinds::RedactionMark& k) -> Rect { return quads_rect(k.quads); },
            [&](const kinds::Rectangle& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::Oval& k) -> Rect { return box_of(k.a, k.b, "rectangle (too small)"); },
            [&](const kinds::TextBox& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::Typewriter& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::FillSignMark& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::StandardStamp& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::TypedSignature& k) -> Rect {
                return box_of(k.a, k.b, "rectangle (too small)");
            },
            [&](const kinds::PictureStamp& k) -> Rect {
                // Any size above zero will do here, unlike the other box kinds with their minimum
                // of 1 a side.
                return corners(k.a, k.b, 0, "rectangle (empty)");
            },
            [&](const kinds::InsertedText& k) -> Rect { return box_of(k.a, k.b, "caret"); },
            [&](const kinds::Line& k) -> Rect {
                // The length is tested, not the box, so a level or upright line is accepted
                // although its bounds have no height or width.
                if (!usable(k.from) || !usable(k.to) ||
                    std::hypot(k.to.x - k.from.x, k.to.y - k.from.y) < 1) {
                    return std::unexpected(refused_invalid("line (too short)"));
                }
                const Point ends[] = {k.from, k.to};
                // With a width of 1 the margin is 1.5 for a bare line and 10.5 for one with an
                // ending.
                return points_bounds(ends)
                    .grown(w / 2 + 1 + ending_margin(k.start, k.end, w))
                    .rect();
            },
            [&](const kinds::Drawing& k) -> Rect { return strokes_rect(k.strokes, w); },
            [&](const kinds::DrawnSignature& k) -> Rect { return strokes_rect(k.strokes, w); },
            [&](const kinds::Polygon& k) -> Rect {
                const Box box = points_bounds(k.vertices);
                // Both sides must reach 1, so three points in a level or upright row are refused.
                if (k.vertices.size() < 3 || !all_usable(k.vertices) || box.x1 - box.x0 < 1 ||
                    box.y1 - box.y0 < 1) {
                    return std::unexpected(refused_invalid("polygon (it needs three points)"));
                }
                // Extra room for the cloud's bulges: 11.25 for a width of 1, or 12.75 together
                // with the plain margin.
                const double cloud = k.cloud ? (1.5 * w + 6) * 1.5 : 0;
                return box.grown(w / 2 + 1 + cloud).rect();
            },
            [&](const kinds::ConnectedLines& k) -> Rect {
                const Box box = points_bounds(k.vertices);
                // One side of at least 1 is enough here, so a level run of points passes where a
                // polygon would not.
                if (k.vertices.size() < 2 || !all_usable(k.vertices) ||
                    (box.x1 - box.x0 < 1 && box.y1 - box.y0 < 1)) {
                    return std::unexpected(
                        refused_invalid("connected lines (they need two points)"));
                }
                return box.grown(w / 2 + 1 + ending_margin(k.start, k.end, w)).rect();
            },
            [&](const kinds::Callout& k) -> Rect {
                if (!usable(k.knee) || !usable(k.tip))
                    return std::unexpected(refused_invalid("callout"));
                auto text = box_of(k.a, k.b, "callout");
                if (!text) return text;
                const Point line[] = {k.knee, k.tip};
                // Only the knee and the tip get the margin, and they get it whatever the ending
                // is; the text box is added as it stands. With a width of 1, tip (10,10), knee
                // (50,50) and a text box from (100,0) to (200,100), the margin is 10.5 and the
                // result -0.5, -0.5, 200, 100.
                Box box = points_bounds(line).grown(w / 2 + 3 * w + 6 + 1);
                box.add({(*text)[0], (*text)[1]});
                box.add({(*text)[2], (*text)[3]});
                return box.rect();
            },
        },
        comment.kind);
}

}  // namespace ts::annot
