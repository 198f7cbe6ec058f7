#pragma once
// Paths in page space as the image tools track them: segments, clips shared
// between saved states and placements, their exact boxes and winding numbers.
#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "cos/geometry.hpp"

namespace ts::edit {

struct PathPoint {
    double x = 0, y = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

struct MoveTo {
    PathPoint to;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
struct LineTo {
    PathPoint to;
    friend bool operator==(const LineTo&, const LineTo&) = default;
};
struct QuadTo {
    PathPoint control, to;
    friend bool operator==(const QuadTo&, const QuadTo&) = default;
};
struct CubicTo {
    PathPoint control1, control2, to;
    friend bool operator==(const CubicTo&, const CubicTo&) = default;
};
struct ClosePath {
    friend bool operator==(const ClosePath&, const ClosePath&) = default;
};
using PathSegment = std::variant<MoveTo, LineTo, QuadTo, CubicTo, ClosePath>;
using Path = std::vector<PathSegment>;

struct ClipPath {
    std::shared_ptr<const Path> path;
    bool even_odd = false;  // false: nonzero winding rule
};

// The clips in force, newest first, as an immutable list: saving the state
// or recording a placement copies one pointer, and a new clip shares the
// list it extends.
class ClipList {
  public:
    ClipList() = default;
    ClipList with(ClipPath clip) const;
    std::size_t size() const { return head_ ? head_->size : 0; }
    bool empty() const { return !head_; }
    // In the order the clips were set.
    std::vector<ClipPath> paths() const;
    template <class F>
    bool all_of(F f) const {
        for (const Node* n = head_.get(); n; n = n->rest.get())
            if (!f(n->clip)) return false;
        return true;
    }

  private:
    struct Node {
        ClipPath clip;
        std::shared_ptr<const Node> rest;
        std::size_t size = 0;
    };
    std::shared_ptr<const Node> head_;
};

// The path's exact box, curve extrema included; none for a path without
// points.
std::optional<cos::Rect> path_bounds(const Path& path);

// The winding number of the point about the path; every subpath counts as
// closed.
int winding_number(const Path& path, PathPoint point);

bool clip_contains(const ClipPath& clip, PathPoint point);

// The larger lower-left and smaller upper-right corners (a NaN coordinate on
// either side gives way to the other); none unless all four are finite and the result
// has positive width and height.
std::optional<cos::Rect> intersect_boxes(const cos::Rect& box, const cos::Rect& clip);

}  // namespace ts::edit
