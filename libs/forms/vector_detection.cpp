/*
 * Finds the boxes and horizontal lines that a page draws with path operators. The page's content
 * streams are joined and parsed into operations, which PathReader plays through in order, tracking
 * the matrix and building sub-paths. Shapes wait until a painting operator decides about them: a
 * painted path is sorted into boxes and lines, and an unpainted one is dropped. All coordinates
 * are transformed as they are read, so the results are in the page's coordinate system.
 */
#include "forms/vector_detection.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::forms {

namespace {

using cos::Matrix;

struct Point {
    double x = 0, y = 0;
};

// One piece of a path. The points serve to recognise a rectangle; the segments are its long
// horizontal strokes, used when no rectangle comes out. A complex piece (curves, too many points,
// lines after closing) is never tested as a rectangle but still gives its segments.
struct SubPath {
    std::vector<Point> points;  // at most 17
    std::vector<ShapeRect> segments;
    bool complex = false;
    bool closed = false;
};

// Tolerance for treating two coordinates as equal, enough to absorb rounding from the matrix
// arithmetic.
constexpr double kEps = 1e-6;
constexpr std::size_t kMaxPoints = 17;

// The page's content streams decoded and joined, each followed by a line
// feed; one budget covers all of them.
cos::Bytes page_content(const cos::Document& document, const cos::Dictionary& page) {
    cos::Bytes joined;
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (!contents) return joined;
    const cos::SharedObject top = cos::resolve_object(document, *contents);
    std::vector<cos::SharedObject> parts;
    if (top && top->as_stream()) {
        parts.push_back(top);
    } else if (const cos::Array* items = top ? top->as_array() : nullptr) {
        for (const cos::Object& item : *items) parts.push_back(cos::resolve_object(document, item));
    }
    std::size_t budget = std::min<std::uint64_t>(cos::kMaxDecodeLimit, document.decode_limit);
    for (const cos::SharedObject& part : parts) {
        const cos::Stream* stream = part ? part->as_stream() : nullptr;
        if (!stream) continue;
        // A stream must stay strictly below the budget, which leaves room for its line feed: with
        // 10 bytes left, 9 fit and 10 don't. A stream that fails to decode or is too long adds
        // nothing but the line feed.
        if (auto bytes = cos::decode_stream(*stream, budget); bytes && bytes->size() < budget) {
            joined.insert(joined.end(), bytes->begin(), bytes->end());
            budget -= bytes->size();
        }
        if (budget == 0) break;
        // Keeps the last token of one stream from running into the first of the next.
        joined.push_back('\n');
        // Can't wrap below zero, as a budget of 0 has left the loop just before.
        --budget;
    }
    return joined;
}

// Plays the operators against a small graphics state. The current path lives in current_,
// finished_ and rects_ until an operator paints or discards it; results gather in shapes_, which
// take() moves out once, after run().
class PathReader {
  public:
    void run(const std::vector<content::Operation>& operations) {
        for (const content::Operation& op : operations) {
            // Stops early only when both lists are full, since either one can still grow while the
            // other is at its limit.
            if (full()) return;
            step(op);
        }
    }
    DetectedShapes take() { return std::move(shapes_); }

  private:
    bool full() const {
        return shapes_.boxes.size() >= kMaxDetectedShapes &&
               shapes_.lines.size() >= kMaxDetectedShapes;
    }

    Point transform(double x, double y) const {
        return {m_.a * x + m_.c * y + m_.e, m_.b * x + m_.d * y + m_.f};
    }

    // The last `n` operands as numbers, or nothing when one is missing or
    // of another kind.
    static std::optional<std::vector<double>> last_numbers(const content::Operation& op,
                                                           std::size_t n) {
        // Counts from the end, so surplus leading operands are ignored: "9 1 2 m" moves to (1, 2).
        if (op.operands.size() < n) return std::nullopt;
        std::vector<double> values;
        for (std::size_t i = op.operands.size() - n; i < op.operands.size(); ++i) {
            const auto v = op.operands[i].as_number();
            if (!v) return std::nullopt;
            values.push_back(*v);
        }
        return values;
    }

    // Keeps a piece only if it can still yield something: a segment, or a simple outline of at
    // least four points. A lone move or a single vertical line is dropped here.
    void finish_subpath() {
        if (!current_.segments.empty() || (!current_.complex && current_.points.size() > 3)) {
            finished_.push_back(std::move(current_));
        }
        current_ = SubPath{};
    }

    // Needs a current point, which the caller has checked.
    void line_to(Point p) {
        if (current_.closed) {
            current_.complex = true;
        } else if (!current_.complex) {
            if (current_.points.size() >= kMaxPoints) {
                current_.complex = true;
            } else {
                if (current_.points.empty()) current_.points.push_back(*point_);
                current_.points.push_back(p);
            }
        }
        // Records nearly horizontal strokes longer than 1, flattened to the height of their start:
        // (10, 20) to (110, 20.3) gives a line from 10 to 110 at 20. This also happens for complex
        // pieces, whose segments are all they contribute.
        if (std::abs(p.y - point_->y) < 0.5 && std::abs(p.x - point_->x) > 1) {
            current_.segments.push_back(
                {std::min(p.x, point_->x), point_->y, std::max(p.x, point_->x), point_->y});
        }
        point_ = p;
    }

    void step(const content::Operation& op) {
        const std::string& o = op.op;
        if (o == "q") {
            saved_.push_back(m_);
        } else if (o == "Q") {
            // An unmatched Q is ignored instead of popping an empty stack.
            if (!saved_.empty()) m_ = saved_.back(), saved_.pop_back();
        } else if (o == "cm") {
            if (auto m = content::trailing_operands_matrix(op.operands)) {
                // The new matrix goes in front of the current one, so it acts on the coordinates
                // first; swapping the arguments would misplace everything drawn after a cm.
                m_ = content::multiply_matrix(*m, m_);
            }
        } else if (o == "m") {
            finish_subpath();
            // With unusable operands the point stays unset, and the lines that follow are skipped
            // rather than drawn from an outdated position.
            point_.reset();
            if (auto v = last_numbers(op, 2)) {
                point_ = transform((*v)[0], (*v)[1]);
                current_.points.push_back(*point_);
            }
        } else if (o == "l") {
            auto v = last_numbers(op, 2);
            if (v && point_) line_to(transform((*v)[0], (*v)[1]));
        } else if (o == "c") {
            // The curve itself isn't traced, but its end point is, so straight lines after it can
            // still be recorded as segments.
            current_.complex = true;
            if (auto v = last_numbers(op, 6)) point_ = transform((*v)[4], (*v)[5]);
        } else if (o == "v" || o == "y") {
            current_.complex = true;
            if (auto v = last_numbers(op, 4)) point_ = transform((*v)[2], (*v)[3]);
        } else if (o == "h") {
            // Only marks the piece and returns to its start. The closing edge isn't added to the
            // points, because rectangle_of goes round from the last corner to the first by itself.
            current_.closed = true;
            if (!current_.points.empty()) point_ = current_.points.front();
        } else if (o == "re") {
            finish_subpath();
            if (auto v = last_numbers(op, 4)) {
                const auto [x, y, w, h] = std::array{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
                const cos::Rect r = content::transform_rect(m_, {x, y, x + w, y + h});
                // Rectangles bypass the sub-path tests and wait in rects_ for the painting
                // operator. The piece begun at the corner is complex from the start, so lines
                // added to it count only as segments.
                rects_.push_back({r.x0, r.y0, r.x1, r.y1});
                point_ = transform(x, y);
                current_.points.push_back(*point_);
                current_.complex = true;
            }
        } else if (o == "n") {
            // Ends a path without painting, as after setting a clip, so none of its shapes may
            // reach the results.
            rects_.clear();
            finished_.clear();
            current_ = SubPath{};
            point_.reset();
        } else if (o == "S" || o == "f" || o == "F" || o == "B" || o == "f*" || o == "B*") {
            // Filling closes open pieces implicitly, which is why everything but a plain stroke is
            // passed on as filled.
            paint(o != "S");
        } else if (o == "s" || o == "b" || o == "b*") {
            current_.closed = true;
            paint(o != "s");
        }
    }

    static bool near(double a, double b) { return std::abs(a - b) < kEps; }

    // A point on the straight horizontal or vertical line between its
    // cyclic neighbours adds nothing to the outline.
    static bool redundant(const std::vector<Point>& pts, std::size_t i) {
        const Point& p = pts[i];
        const Point& a = pts[(i + pts.size() - 1) % pts.size()];
        const Point& b = pts[(i + 1) % pts.size()];
        // The range test keeps a point that overshoots: between (0, 0) and (10, 0) the point (5,
        // 0) is redundant, but (12, 0) is a spike and stays.
        if (near(a.y, p.y) && near(b.y, p.y)) {
            return p.x >= std::min(a.x, b.x) - kEps && p.x <= std::max(a.x, b.x) + kEps;
        }
        if (near(a.x, p.x) && near(b.x, p.x)) {
            return p.y >= std::min(a.y, b.y) - kEps && p.y <= std::max(a.y, b.y) + kEps;
        }
        return false;
    }

    // The box of four corners whose edges alternate horizontal and vertical.
    static std::optional<ShapeRect> rectangle_of(const std::vector<Point>& pts) {
        if (pts.size() != 4) return std::nullopt;
        int previous = -1;
        for (std::size_t i = 0; i < 4; ++i) {
            const double dx = std::abs(pts[(i + 1) % 4].x - pts[i].x);
            const double dy = std::abs(pts[(i + 1) % 4].y - pts[i].y);
            int direction = -1;
            if (dy < kEps && dx >= kEps) direction = 0;
            if (dx < kEps && dy >= kEps) direction = 1;
            // A diagonal or zero-length edge has no direction, and two edges in a row along the
            // same axis aren't a corner. Either one rules out a rectangle.
            if (direction < 0 || direction == previous) return std::nullopt;
            previous = direction;
        }
        ShapeRect box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (const Point& p : pts) {
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
                   std::max(box.y1, p.y)};
        }
        return box;
    }

    // Turns the collected path into results and then clears it. Each piece becomes either one box
    // or its segments, never both, so the edges of a recognised box aren't reported as lines too.
    void paint(bool filled) {
        finish_subpath();
        std::vector<ShapeRect> segments;
        const auto keep_segments = [&](const SubPath& sub) {
            segments.insert(segments.end(), sub.segments.begin(), sub.segments.end());
        };
        for (const SubPath& sub : finished_) {
            const bool finite_points = std::ranges::all_of(sub.points, [](const Point& p) {
                return std::isfinite(p.x) && std::isfinite(p.y);
            });
            if (sub.complex || !finite_points) {
                keep_segments(sub);
                continue;
            }
            std::vector<Point> pts = sub.points;
            bool returns = false;
            // An outline drawn back to its start repeats the first corner, making five points of
            // four. The repeat is removed and counts as closing the path.
            if (pts.size() >= 2 && near(pts.back().x, pts.front().x) &&
                near(pts.back().y, pts.front().y)) {
                pts.pop_back();
                returns = true;
            }
            // An open stroke, such as three sides of a box, isn't a rectangle even if its points
            // would form one.
            if (!sub.closed && !filled && !returns) {
                keep_segments(sub);
                continue;
            }
            // Removing a point changes its neighbours, so the scan starts again from 0. It ends at
            // four points, or when no redundant one is left; the limit of 17 points keeps this
            // short.
            for (std::size_t i = 0; pts.size() > 4 && i < pts.size();) {
                if (redundant(pts, i)) {
                    pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                    i = 0;
                } else {
                    ++i;
                }
            }
            if (auto box = rectangle_of(pts)) {
                rects_.push_back(*box);
            } else {
                keep_segments(sub);
            }
        }
        for (const ShapeRect& r : rects_) {
            if (!finite(r)) continue;
            // A flat rectangle is a drawn rule rather than a box and becomes a line through its
            // middle: x 50 to 200 and y 100 to 101 gives a line at 100.5.
            if (r.y1 - r.y0 < 1.5 && r.x1 - r.x0 > 1) {
                const double mid = (r.y0 + r.y1) / 2;
                add(shapes_.lines, {r.x0, mid, r.x1, mid});
            } else {
                add(shapes_.boxes, r);
            }
        }
        for (const ShapeRect& s : segments) {
            if (finite(s)) add(shapes_.lines, s);
        }
        rects_.clear();
        finished_.clear();
        current_ = SubPath{};
        // Without a current point, lines after the painting operator are ignored until a new move
        // or other starting operator. The matrix is left alone, as painting doesn't affect it.
        point_.reset();
    }

    // Shapes beyond the limit are dropped silently, and the first ones found are kept.
    static void add(std::vector<ShapeRect>& list, const ShapeRect& r) {
        if (list.size() < kMaxDetectedShapes) list.push_back(r);
    }

    Matrix m_;
    std::vector<Matrix> saved_;
    // Already transformed, so a cm in the middle of a path doesn't move the point reached before
    // it.
    std::optional<Point> point_;
    SubPath current_;
    std::vector<SubPath> finished_;
    std::vector<ShapeRect> rects_;
    DetectedShapes shapes_;
};

}  // namespace

DetectedShapes detect_fields_vector(const cos::Document& document, std::size_t page_index) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // A page index past the end gives empty shapes, just like a page without content.
    if (page_index >= pages.size()) return {};
    const cos::Bytes bytes = page_content(document, pages[page_index].dict);
    if (bytes.empty()) return {};
    const std::size_t end = bytes.size();
    // The joined bytes are passed as a single stream that ends at their size. The span refers to
    // the local variable, which lives through the call.
    const content::ParsedContent parsed = content::parse_content(bytes, std::span(&end, 1));
    PathReader reader;
    reader.run(parsed.operations);
    return reader.take();
}

}  // namespace ts::forms
