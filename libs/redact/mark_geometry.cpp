/*
 * Relates boxes to mark rectangles and builds the path operations that clip painting to the area
 * outside the marks. Both overlap tests rest on two edge helpers that cope with NaN mark
 * coordinates, and the clip builder uses the same test to pass over marks that miss the bounds.
 * The points of the clip are taken back through the inverse matrix and go through one number
 * writer. No state is kept between calls.
 */
#include "redact/mark_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "content/operands.hpp"

namespace ts::redact {
namespace {

// A NaN mark edge sets no limit on its side: a box from 25 to 30 against a mark from NaN to 40
// keeps 25 and 30, so the two still overlap.
double lower_edge(double box, double mark) { return std::isnan(mark) ? box : std::max(box, mark); }
double upper_edge(double box, double mark) { return std::isnan(mark) ? box : std::min(box, mark); }

struct Point {
    double x = 0;
    double y = 0;
};

content::Operation point_operation(const char* op, Point p) {
    return content::new_operation(op, {written_number(p.x), written_number(p.y)});
}

}  // namespace

bool overlaps_mark(const cos::Rect& box, const cos::Rect& mark) {
    return lower_edge(box.x0, mark.x0) < upper_edge(box.x1, mark.x1) &&
           lower_edge(box.y0, mark.y0) < upper_edge(box.y1, mark.y1);
}

bool overlaps_any_mark(std::span<const cos::Rect> marks, const cos::Rect& box) {
    return std::ranges::any_of(marks,
                               [&](const cos::Rect& mark) { return overlaps_mark(box, mark); });
}

bool box_inside_any_mark(std::span<const cos::Rect> marks, const cos::Rect& box) {
    constexpr double slack = 0.01;
    return std::ranges::any_of(marks, [&](const cos::Rect& m) {
        return box.x0 >= m.x0 - slack && box.y0 >= m.y0 - slack && box.x1 <= m.x1 + slack &&
               box.y1 <= m.y1 + slack;
    });
}

std::optional<cos::Rect> rect_from_object(const cos::Document& document,
                                          const cos::Object& object) {
    cos::SharedObject loaded;
    const cos::Object* value = &object;
    if (const cos::Reference* ref = object.as_ref()) {
        // The holder has to live as long as the raw pointer taken from it, hence its declaration
        // outside the if.
        loaded = cos::get_object(document, ref->number);
        value = loaded.get();
    }
    const cos::Array* array = value->as_array();
    if (array == nullptr) return std::nullopt;
    // Elements that are not numbers are passed over, so [0 0 /X 10 10] still gives four values. A
    // reference inside the array is not followed and adds none.
    const std::vector<double> n = content::numeric_operand_values(*array);
    if (n.size() != 4) return std::nullopt;
    return cos::Rect{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]),
                     std::max(n[1], n[3])};
}

cos::Object written_number(double value) {
    // The size bound is tested first so that the cast stays within int64. 1e15 itself is whole but
    // goes on to the Real branch.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return cos::Object::integer(static_cast<std::int64_t>(value));
    }
    return cos::Object::real(std::round(value * 10000.0) / 10000.0);
}

std::optional<std::vector<content::Operation>> clip_out_marks(std::span<const cos::Rect> marks,
                                                              const cos::Matrix& m,
                                                              const cos::Rect& bounds) {
    const double det = m.a * m.d - m.b * m.c;
    // A determinant near zero has no usable inverse: a scale of 1e-7 gives 1e-14 and is refused,
    // 1e-5 gives 1e-10 and passes. This null result differs from an empty list, which means that
    // no mark overlaps the bounds.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    // Solves x = a*u + c*v + e and y = b*u + d*v + f for u and v. With the matrix 2 0 0 2 100 0,
    // page point (-10, -10) becomes (2 * -110 / 4, 2 * -10 / 4) = (-55, -5).
    const auto to_user = [&](double x, double y) {
        return Point{(m.d * (x - m.e) - m.c * (y - m.f)) / det,
                     (m.a * (y - m.f) - m.b * (x - m.e)) / det};
    };
    constexpr double grow = 10;
    std::vector<content::Operation> ops;
    for (const cos::Rect& mark : marks) {
        if (!overlaps_mark(bounds, mark)) continue;
        const double x0 = bounds.x0 - grow, y0 = bounds.y0 - grow;
        const double x1 = bounds.x1 + grow, y1 = bounds.y1 + grow;
        ops.push_back(point_operation("m", to_user(x0, y0)));
        ops.push_back(point_operation("l", to_user(x1, y0)));
        ops.push_back(point_operation("l", to_user(x1, y1)));
        ops.push_back(point_operation("l", to_user(x0, y1)));
        ops.push_back(content::new_operation("h", {}));
        // The opposite turning direction, so that even-odd leaves the mark out.
        ops.push_back(point_operation("m", to_user(mark.x0, mark.y0)));
        ops.push_back(point_operation("l", to_user(mark.x0, mark.y1)));
        ops.push_back(point_operation("l", to_user(mark.x1, mark.y1)));
        ops.push_back(point_operation("l", to_user(mark.x1, mark.y0)));
        ops.push_back(content::new_operation("h", {}));
        // A point in the mark lies inside both subpaths, an even count, and is clipped away. Clips
        // intersect, so one clip per mark also holds where marks overlap; in a single shared path
        // such a point would count three and be painted again.
        ops.push_back(content::new_operation("W*", {}));
        ops.push_back(content::new_operation("n", {}));
    }
    return ops;
}

}  // namespace ts::redact
