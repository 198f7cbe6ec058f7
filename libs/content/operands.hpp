#pragma once
// Numbers, matrices and boxes read out of operand lists, and the matrix
// arithmetic of the current transformation matrix.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"

namespace ts::content {

using cos::Matrix;
using cos::Rect;

// An Integer or Real operand as a number; inline, as operand lists are read
// one number at a time on hot paths.
inline std::optional<double> operand_number(const cos::Object& operand) {
    if (const std::int64_t* i = operand.as_int()) return static_cast<double>(*i);
    if (const double* r = operand.as_real()) return *r;
    return std::nullopt;
}

// The Integer and Real operands as numbers, in order; others are passed over.
std::vector<double> numeric_operand_values(std::span<const cos::Object> operands);

// Exactly six numeric operands. Inline, with the two below: every "cm" of
// every page walk reads one.
inline std::optional<Matrix> operands_matrix(std::span<const cos::Object> operands) {
    if (operands.size() != 6) return std::nullopt;
    double v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<double> n = operand_number(operands[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// An array of exactly six numbers (a reference to it is followed), such as
// a form's /Matrix.
std::optional<Matrix> read_matrix_object(const cos::Document& document, const cos::Object& object);

// The last six operands, when they are numeric.
inline std::optional<Matrix> trailing_operands_matrix(std::span<const cos::Object> operands) {
    if (operands.size() < 6) return std::nullopt;
    return operands_matrix(operands.last(6));
}

// m1 first, then m2. For "cm" the new matrix is multiply_matrix(operand, current).
inline Matrix multiply_matrix(const Matrix& m1, const Matrix& m2) {
    return Matrix{
        m1.a * m2.a + m1.b * m2.c,        m1.a * m2.b + m1.b * m2.d,
        m1.c * m2.a + m1.d * m2.c,        m1.c * m2.b + m1.d * m2.d,
        m1.e * m2.a + m1.f * m2.c + m2.e, m1.e * m2.b + m1.f * m2.d + m2.f,
    };
}

// The box (min x, min y, max x, max y) around the four transformed corners.
Rect transform_rect(const Matrix& m, const Rect& r);

}  // namespace ts::content
