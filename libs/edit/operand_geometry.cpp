/*
 * Reads numbers, points and rectangles from the operands of content operators, does the matrix and
 * box arithmetic on them, and turns results back into operands. The readers count from the end of
 * the operand list and give nothing when operands are too few or not numbers. Values to be written
 * go through number_object, also for whole matrices. No function here keeps state.
 */
#include "edit/operand_geometry.hpp"

#include <cmath>

#include "content/operands.hpp"

namespace ts::edit {
namespace {

// The index isn't checked, so callers compare the size first.
std::optional<double> number_at(std::span<const cos::Object> operands, std::size_t index) {
    return content::operand_number(operands[index]);
}

// Comparisons with NaN are false, so the result of std::min alone would depend on argument order.
// Here NaN and 5 give 5 either way, and only two NaNs give NaN.
double min_ignoring_nan(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}
double max_ignoring_nan(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

}  // namespace

cos::Object number_object(double v) {
    // The bound also keeps the cast within the range of int64_t. 12.0 becomes the integer 12, and
    // 1.23456 becomes the real 1.2346.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        return cos::Object::integer(static_cast<std::int64_t>(v));
    }
    // std::round rounds halves away from zero.
    return cos::Object::real(std::round(v * 10000.0) / 10000.0);
}

std::optional<RectOperands> re_operands_rect(std::span<const cos::Object> operands) {
    if (operands.size() < 4) return std::nullopt;
    const std::size_t first = operands.size() - 4;
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto n = number_at(operands, first + i);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return RectOperands{v[0], v[1], v[2], v[3]};
}

std::optional<PointOperands> point_operands(std::span<const cos::Object> operands) {
    if (operands.size() < 2) return std::nullopt;
    auto x = number_at(operands, operands.size() - 2);
    auto y = number_at(operands, operands.size() - 1);
    if (!x || !y) return std::nullopt;
    return PointOperands{*x, *y};
}

// For a scale of 2 with offset 10 20 the determinant is 4, and the inverse has scale 0.5 and
// offset -5 -10. A uniform scale of 1e-7 gives about 1e-14 and is refused.
std::optional<cos::Matrix> invert_matrix(const cos::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    return cos::Matrix{m.d / det,
                       -m.b / det,
                       -m.c / det,
                       m.a / det,
                       (m.c * m.f - m.d * m.e) / det,
                       (m.b * m.e - m.a * m.f) / det};
}

cos::Matrix concat_optional_matrix(const std::optional<cos::Matrix>& given,
                                   const cos::Matrix& fallback, const cos::Matrix& base) {
    // The fallback is returned as it is, without base.
    return given ? content::multiply_matrix(*given, base) : fallback;
}

Quad transform_quad(const Quad& quad, const cos::Matrix& m) {
    Quad out;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        out[i] = {m.a * quad[i].x + m.c * quad[i].y + m.e, m.b * quad[i].x + m.d * quad[i].y + m.f};
    }
    return out;
}

std::array<cos::Object, 6> matrix_number_objects(const cos::Matrix& m) {
    return {number_object(m.a), number_object(m.b), number_object(m.c),
            number_object(m.d), number_object(m.e), number_object(m.f)};
}

std::optional<cos::Rect> runs_bounds(std::span<const cos::Rect> bounds) {
    if (bounds.empty()) return std::nullopt;
    cos::Rect out = bounds.front();
    for (const cos::Rect& r : bounds.subspan(1)) {
        out.x0 = min_ignoring_nan(out.x0, r.x0);
        out.y0 = min_ignoring_nan(out.y0, r.y0);
        out.x1 = max_ignoring_nan(out.x1, r.x1);
        out.y1 = max_ignoring_nan(out.y1, r.y1);
    }
    return out;
}

bool has_invalid_rect(std::span<const cos::Rect> rects) {
    for (const cos::Rect& r : rects) {
        for (double v : {r.x0, r.y0, r.x1, r.y1}) {
            // Must come before the order test below, which a NaN would pass unnoticed.
            if (!std::isfinite(v) || std::fabs(v) > 1e9) return true;
        }
        if (r.x0 >= r.x1 || r.y0 >= r.y1) return true;
    }
    return false;
}

}  // namespace ts::edit
