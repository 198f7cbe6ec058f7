#pragma once
// Numbers, matrices and boxes read out of operand lists, and the matrix
// arithmetic of the current transformation matrix.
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

// Exactly six numeric operands.
std::optional<Matrix> operands_matrix(std::span<const cos::Object> operands);

// An array of exactly six numbers (a reference to it is followed), such as
// a form's /Matrix.
std::optional<Matrix> read_matrix_object(const cos::Document& document, const cos::Object& object);

// The last six operands, when they are numeric.
std::optional<Matrix> trailing_operands_matrix(std::span<const cos::Object> operands);

// m1 first, then m2. For "cm" the new matrix is multiply_matrix(operand, current).
Matrix multiply_matrix(const Matrix& m1, const Matrix& m2);

// The box (min x, min y, max x, max y) around the four transformed corners.
Rect transform_rect(const Matrix& m, const Rect& r);

}  // namespace ts::content
