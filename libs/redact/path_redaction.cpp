// Paths, shadings and inline images: drawing that cannot be cut apart is
// kept, removed whole, or painted through a clip that leaves the marks out.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "content/operands.hpp"
#include "redact/interpreter.hpp"
#include "redact/mark_geometry.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// The point goes through the matrix first, so the box lies in the marks' coordinates and can be
// compared with them directly. The first point sets both ends; growing a zeroed box instead would
// stretch it to the origin.
void add_point(PendingPath& path, const cos::Matrix& m, double x, double y) {
    const double px = m.a * x + m.c * y + m.e;
    const double py = m.b * x + m.d * y + m.f;
    if (!path.box_started) {
        path.box_started = true;
        path.min_x = path.max_x = px;
        path.min_y = path.max_y = py;
        return;
    }
    // fmin and fmax keep the valid coordinate when the other is not a number.
    path.min_x = std::fmin(path.min_x, px);
    path.min_y = std::fmin(path.min_y, py);
    path.max_x = std::fmax(path.max_x, px);
    path.max_y = std::fmax(path.max_y, py);
}

// Control points go into the box as well: a Bézier curve stays within their hull, so the box may
// be larger than the curve but does not cut it short.
void add_points(PendingPath& path, const cos::Matrix& ctm, const Operation& op) {
    if (op.op == "re") {
        const std::size_t n = op.operands.size();
        if (n < 4) return;
        std::array<double, 4> v{};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<double> value = op.operands[n - 4 + i].as_number();
            if (!value) return;
            v[i] = *value;
        }
        const auto [x, y, w, h] = v;
        // All four corners are mapped, because a rotating or skewing matrix can put the extremes
        // on any of them.
        add_point(path, ctm, x, y);
        add_point(path, ctm, x + w, y);
        add_point(path, ctm, x, y + h);
        add_point(path, ctm, x + w, y + h);
        return;
    }
    const std::vector<double> numbers = content::numeric_operand_values(op.operands);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        add_point(path, ctm, numbers[i], numbers[i + 1]);
    }
}

bool is_clip_operator(std::string_view op) { return op == "W" || op == "W*"; }

// Operations are moved out, so a list passed here must not be written a second time.
void write_all(Interpreter& in, std::vector<Operation>& ops) {
    for (Operation& op : ops) in.keep(std::move(op));
}

// The path taken out of the interpreter. One begun in an earlier stream is
// written whole into this one, so the streams it came from change.
PendingPath take_path(Interpreter& in) {
    PendingPath path = std::move(in.path);
    in.path = PendingPath{};
    if (!path.operations.empty() && path.first_stream != in.current) {
        for (std::size_t i = path.first_stream; i <= in.current; ++i) in.outputs[i].changed = true;
    }
    return path;
}

void write_without_clip(Interpreter& in, const std::vector<Operation>& ops) {
    for (const Operation& op : ops) {
        if (!is_clip_operator(op.op)) in.keep(op);
    }
}

}  // namespace

// W and W* are held with the path because their clip takes effect only after the painting operator
// that ends it.
bool is_path_construction(std::string_view op) {
    static constexpr std::array<std::string_view, 9> ops{"m",  "l", "c", "v", "y",
                                                         "re", "h", "W", "W*"};
    return std::ranges::find(ops, op) != ops.end();
}

bool is_path_painting(std::string_view op) {
    static constexpr std::array<std::string_view, 10> ops{"S", "s",  "f", "F",  "f*",
                                                          "B", "B*", "b", "b*", "n"};
    return std::ranges::find(ops, op) != ops.end();
}

void add_to_path(Interpreter& in, Operation operation) {
    if (in.path.operations.empty()) in.path.first_stream = in.current;
    if (is_clip_operator(operation.op)) {
        in.path.clip = true;
    } else if (operation.op != "h") {
        add_points(in.path, in.state.ctm, operation);
    }
    in.path.operations.push_back(std::move(operation));
}

void flush_path(Interpreter& in) {
    if (in.path.operations.empty()) return;
    PendingPath path = take_path(in);
    write_all(in, path.operations);
}

// A path clear of the marks is written as it came, one inside a mark loses its painting, and one
// that crosses is painted through a clip. In each case a clip set by W must survive, since later
// drawing depends on it.
void paint_path(Interpreter& in, Operation operation) {
    PendingPath path = take_path(in);
    const std::span<const cos::Rect> marks = in.context.mark_rects;
    const cos::Rect box{path.min_x, path.min_y, path.max_x, path.max_y};
    const bool tested = operation.op != "n" && path.box_started && !marks.empty();
    if (!tested || !overlaps_any_mark(marks, box)) {
        write_all(in, path.operations);
        return in.keep(std::move(operation));
    }
    if (in.context.count_only) {
        // Only what a pattern's cell draws there can be counted.
        pattern_choices_for(in, operation.op, box);
        write_all(in, path.operations);
        return in.keep(std::move(operation));
    }
    RedactionReport& report = in.context.report.get();
    in.changed();
    note_unpainted_patterns(in, operation.op);
    if (box_inside_any_mark(marks, box)) {
        report.paths_removed += 1;
        // Without W nothing later depends on the path. With it, the path is written again ending
        // in n: 45 5 5 5 re W f inside a mark becomes 45 5 5 5 re W n, which clips but paints
        // nothing.
        if (!path.clip) return;
        write_all(in, path.operations);
        return in.keep(content::new_operation("n", {}));
    }
    report.paths_clipped += 1;
    std::optional<std::vector<Operation>> clip = clip_out_marks(marks, in.state.ctm, box);
    // No clip can be built when, for one, the matrix has no inverse. The painting is then dropped
    // whole, though already counted as clipped.
    if (!clip) {
        if (!path.clip) return;
        write_all(in, path.operations);
        return in.keep(content::new_operation("n", {}));
    }
    std::vector<Operation> redacted_patterns = pattern_choices_for(in, operation.op, box);
    // q and Q confine the clip around the marks to this one painting. The path goes in without its
    // W, because Q would undo that clip; it is copied, which leaves path.operations intact for the
    // second writing below.
    in.keep(content::new_operation("q", {}));
    write_all(in, *clip);
    write_all(in, redacted_patterns);
    write_without_clip(in, path.operations);
    in.keep(std::move(operation));
    in.keep(content::new_operation("Q", {}));
    if (path.clip) {
        // The path's own clip still holds for what follows.
        write_all(in, path.operations);
        in.keep(content::new_operation("n", {}));
    }
}

// A shading fills the current clip and has no box of its own, so a square reaching 1000000 units
// to each side of the origin stands in for it.
void redact_shading(Interpreter& in, Operation operation) {
    if (in.context.count_only) return in.keep(std::move(operation));
    constexpr double page = 1000000;
    std::optional<std::vector<Operation>> clip =
        clip_out_marks(in.context.mark_rects, in.state.ctm, {-page, -page, page, page});
    if (!clip) return in.keep(std::move(operation));
    in.changed();
    in.keep(content::new_operation("q", {}));
    write_all(in, *clip);
    in.keep(std::move(operation));
    in.keep(content::new_operation("Q", {}));
}

// An edge that overflowed to infinity is brought to the largest finite value; one that is not a
// number is passed on as it is.
cos::Rect drawn_box(const cos::Matrix& ctm, const cos::Rect& rect) {
    constexpr double top = std::numeric_limits<double>::max();
    cos::Rect box = content::transform_rect(ctm, rect);
    for (double* v : {&box.x0, &box.y0, &box.x1, &box.y1}) {
        if (!std::isnan(*v)) *v = std::clamp(*v, -top, top);
    }
    return box;
}

// Images are drawn in the unit square, so the matrix 100 0 0 100 50 50 gives a box from 50 to 150
// both ways.
cos::Rect drawn_unit_box(const cos::Matrix& ctm) { return drawn_box(ctm, {0, 0, 1, 1}); }

}  // namespace ts::redact::detail
