#pragma once
// Operand, matrix and rectangle helpers for the edits of page content.
#include <array>
#include <optional>
#include <span>

#include "cos/geometry.hpp"
#include "cos/object.hpp"

namespace ts::edit {

struct RectOperands {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectOperands&, const RectOperands&) = default;
};
struct PointOperands {
    double x = 0, y = 0;
    friend bool operator==(const PointOperands&, const PointOperands&) = default;
};
using Quad = std::array<PointOperands, 4>;

// The last four operands when all four are numbers (as "re" takes them).
std::optional<RectOperands> re_operands_rect(std::span<const cos::Object> operands);
// The last two operands when both are numbers.
std::optional<PointOperands> point_operands(std::span<const cos::Object> operands);

// None when the determinant is below 1e-12 in magnitude or not finite.
std::optional<cos::Matrix> invert_matrix(const cos::Matrix& m);
// given × base when given, else the fallback.
cos::Matrix concat_optional_matrix(const std::optional<cos::Matrix>& given,
                                   const cos::Matrix& fallback, const cos::Matrix& base);
Quad transform_quad(const Quad& quad, const cos::Matrix& m);

// One operand for writing: a whole value below 1e15 as an integer, anything
// else as a real rounded to four decimals (halves away from zero).
cos::Object number_object(double v);

// Six operands for writing: whole values below 1e15 as integers, anything
// else as a real rounded to four decimals (halves away from zero).
std::array<cos::Object, 6> matrix_number_objects(const cos::Matrix& m);

// The box around the given region bounds; a NaN coordinate gives way to the
// other value. None for no regions.
std::optional<cos::Rect> runs_bounds(std::span<const cos::Rect> bounds);

// True when a rectangle has a non-finite coordinate, one beyond 1e9 in
// magnitude, or no width or height (x0 >= x1 or y0 >= y1).
bool has_invalid_rect(std::span<const cos::Rect> rects);

}  // namespace ts::edit
