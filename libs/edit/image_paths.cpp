/*
 * Measures paths in page space and keeps the clips that are in force. Boxes come from the end
 * points and exact turning points of the curves, while the winding number walks the path as
 * straight chords, so the two answers differ slightly in precision near a curve. Both walks carry
 * a current point from segment to segment, because a segment stores only where it goes and not
 * where it starts. A clip test is the winding number read under the clip's own fill rule.
 */
#include "edit/image_paths.hpp"

#include <algorithm>
#include <cmath>

namespace ts::edit {
namespace {

// Curves are walked as this many chords for the winding number: enough for
// a hit test at screen precision on any clip a page draws.
constexpr int kCurveSteps = 32;

// At t = 1 every term but the last is zero, so the final chord ends exactly on p3 and the next
// segment joins it without a gap.
double cubic_at(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}
double quad_at(double p0, double p1, double p2, double t) {
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

// The parameters in (0, 1) where one coordinate of the cubic turns.
std::vector<double> cubic_turns(double p0, double p1, double p2, double p3) {
    // Derivative / 3: a t² + b t + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    std::vector<double> out;
    auto keep = [&](double t) {
        // The ends are left out because path_bounds adds them itself. The finite check also drops
        // the results of NaN or overflowing coordinates, which pass the disc test below.
        if (std::isfinite(t) && t > 0 && t < 1) out.push_back(t);
    };
    // Without the squared term the derivative is a line with one root. The coordinates 0, 1, 1, 0
    // give a = 0, b = -2 and c = 1, so the turn is at t = 0.5. When b vanishes too, the slope is
    // constant and there is no turn.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return out;
    }
    const double disc = b * b - 4 * a * c;
    // No real root means that the coordinate runs one way over the whole curve, so its ends
    // already bound it.
    if (disc < 0) return out;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return out;
}

struct BoxBuilder {
    // Stays empty until the first point, so that a path without points is told apart from a box at
    // the origin.
    std::optional<cos::Rect> box;
    void add(PathPoint p) {
        if (!box) {
            box = cos::Rect{p.x, p.y, p.x, p.y};
            return;
        }
        box->x0 = std::min(box->x0, p.x);
        box->y0 = std::min(box->y0, p.y);
        box->x1 = std::max(box->x1, p.x);
        box->y1 = std::max(box->y1, p.y);
    }
};

// Calls line(from, to) for each chord of the path, closing every subpath.
template <class Line>
void for_each_chord(const Path& path, Line line) {
    PathPoint start{}, current{};
    // Set once a subpath has a start. It stays set after a close, so a line that follows ClosePath
    // continues from the old start point, as PDF has it.
    bool open = false;
    auto close = [&] {
        // The closing chord is skipped when the path is already back at its start, as it would
        // have no length.
        if (open && !(current == start)) line(current, start);
        current = start;
    };
    for (const PathSegment& segment : path) {
        if (const auto* m = std::get_if<MoveTo>(&segment)) {
            close();
            start = current = m->to;
            open = true;
        } else if (const auto* l = std::get_if<LineTo>(&segment)) {
            // A path that opens without a MoveTo starts at the current point, which is 0,0 at the
            // very beginning.
            if (!open) start = current, open = true;
            line(current, l->to);
            current = l->to;
        } else if (const auto* q = std::get_if<QuadTo>(&segment)) {
            if (!open) start = current, open = true;
            PathPoint previous = current;
            for (int i = 1; i <= kCurveSteps; ++i) {
                const double t = static_cast<double>(i) / kCurveSteps;
                // The curve is evaluated from its own start each time, so current must not move
                // until the loop is done; previous is what steps from chord to chord.
                const PathPoint next{quad_at(current.x, q->control.x, q->to.x, t),
                                     quad_at(current.y, q->control.y, q->to.y, t)};
                line(previous, next);
                previous = next;
            }
            current = q->to;
        } else if (const auto* c = std::get_if<CubicTo>(&segment)) {
            if (!open) start = current, open = true;
            PathPoint previous = current;
            for (int i = 1; i <= kCurveSteps; ++i) {
                const double t = static_cast<double>(i) / kCurveSteps;
                const PathPoint next{cubic_at(current.x, c->control1.x, c->control2.x, c->to.x, t),
                                     cubic_at(current.y, c->control1.y, c->control2.y, c->to.y, t)};
                line(previous, next);
                previous = next;
            }
            current = c->to;
        } else {
            close();
        }
    }
    close();
}

}  // namespace

ClipList ClipList::with(ClipPath clip) const {
    ClipList out;
    // The new node points at the present list instead of copying it, so other holders of that list
    // see no change. Storing the count in the node makes size() a single read.
    out.head_ = std::make_shared<const Node>(Node{std::move(clip), head_, size() + 1});
    return out;
}

std::vector<ClipPath> ClipList::paths() const {
    std::vector<ClipPath> out;
    for (const Node* n = head_.get(); n; n = n->rest.get()) out.push_back(n->clip);
    // The nodes run from newest to oldest, and the callers are promised the order of setting.
    std::reverse(out.begin(), out.end());
    return out;
}

// Control points are never added, since a curve need not reach them. A curve's start needs no
// adding either when an earlier segment ended there.
std::optional<cos::Rect> path_bounds(const Path& path) {
    BoxBuilder box;
    PathPoint current{};
    for (const PathSegment& segment : path) {
        if (const auto* m = std::get_if<MoveTo>(&segment)) {
            box.add(m->to);
            current = m->to;
        } else if (const auto* l = std::get_if<LineTo>(&segment)) {
            box.add(l->to);
            current = l->to;
        } else if (const auto* q = std::get_if<QuadTo>(&segment)) {
            box.add(q->to);
            // A quadratic turns where its derivative vanishes.
            for (int axis = 0; axis < 2; ++axis) {
                const double p0 = axis ? current.y : current.x;
                const double p1 = axis ? q->control.y : q->control.x;
                const double p2 = axis ? q->to.y : q->to.x;
                const double den = p0 - 2 * p1 + p2;
                if (std::fabs(den) < 1e-12) continue;
                // For the coordinates 0, 10, 0 the divisor is -20 and t is 0.5, where the curve
                // reaches 5, half the height of its control point.
                const double t = (p0 - p1) / den;
                if (!(t > 0 && t < 1)) continue;
                box.add({quad_at(current.x, q->control.x, q->to.x, t),
                         quad_at(current.y, q->control.y, q->to.y, t)});
            }
            current = q->to;
        } else if (const auto* c = std::get_if<CubicTo>(&segment)) {
            box.add(c->to);
            std::vector<double> turns =
                cubic_turns(current.x, c->control1.x, c->control2.x, c->to.x);
            const std::vector<double> y_turns =
                cubic_turns(current.y, c->control1.y, c->control2.y, c->to.y);
            turns.insert(turns.end(), y_turns.begin(), y_turns.end());
            // A turn in x is added with its y as well. That is harmless: the point lies on the
            // curve, so it belongs in the box anyway.
            for (double t : turns) {
                box.add({cubic_at(current.x, c->control1.x, c->control2.x, c->to.x, t),
                         cubic_at(current.y, c->control1.y, c->control2.y, c->to.y, t)});
            }
            current = c->to;
        }
    }
    return box.box;
}

int winding_number(const Path& path, PathPoint p) {
    int winding = 0;
    for_each_chord(path, [&](PathPoint a, PathPoint b) {
        const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // Counts edges that cross the point's height, up for +1 and down for -1, with the point on
        // the left or right respectively. One end is tested with "at or below" and the other with
        // "above", so a corner shared by two edges counts once and a level edge not at all. For a
        // counter-clockwise square 0..10 and the point 5,5 only the right edge counts, giving 1.
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0) ++winding;
        } else if (b.y <= p.y && cross < 0) {
            --winding;
        }
    });
    return winding;
}

bool clip_contains(const ClipPath& clip, PathPoint point) {
    if (!clip.path) return false;
    const int winding = winding_number(*clip.path, point);
    // The remainder of a negative winding is -1 in C++, so the test is against zero and not
    // against one. A winding of 2 is outside under even-odd and inside under nonzero.
    return clip.even_odd ? (winding % 2 != 0) : winding != 0;
}

std::optional<cos::Rect> intersect_boxes(const cos::Rect& box, const cos::Rect& clip) {
    // Only the first argument needs the NaN test: std::max and std::min give back their first
    // argument when the comparison with a NaN second one is false. Swapping the arguments would
    // lose that.
    auto lower = [](double a, double b) { return std::isnan(a) ? b : std::max(a, b); };
    auto upper = [](double a, double b) { return std::isnan(a) ? b : std::min(a, b); };
    const cos::Rect out{lower(box.x0, clip.x0), lower(box.y0, clip.y0), upper(box.x1, clip.x1),
                        upper(box.y1, clip.y1)};
    if (!std::isfinite(out.x0) || !std::isfinite(out.y0) || !std::isfinite(out.x1) ||
        !std::isfinite(out.y1))
        return std::nullopt;
    // Boxes that only touch count as disjoint: 0..10 and 10..20 meet in 10..10, which has no
    // width.
    if (!(out.x0 < out.x1) || !(out.y0 < out.y1)) return std::nullopt;
    return out;
}

}  // namespace ts::edit
