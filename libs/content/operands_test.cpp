/*
 * Checks reading numbers and matrices from operand lists, then the matrix arithmetic. Most inputs
 * come from one helper that mixes Integer and Real objects as the values require. Results are
 * compared exactly, since the chosen values lose nothing to rounding.
 */
#include "content/operands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::content {
namespace {

using cos::Array;
using cos::Object;

std::vector<Object> numbers(std::initializer_list<double> values) {
    std::vector<Object> out;
    for (double v : values) {
        // Whole values become Integer objects and the others Real. The cast needs a whole value
        // that fits in 64 bits, and a negative zero would lose its sign here.
        out.push_back(v == std::trunc(v) ? Object::integer(static_cast<std::int64_t>(v))
                                         : Object::real(v));
    }
    return out;
}

TEST(Operands, NumericValues) {
    const std::vector<Object> ops = {Object::name("F1"), Object::integer(12), Object::real(0.5),
                                     Object::string("x")};
    EXPECT_EQ(numeric_operand_values(ops), (std::vector<double>{12.0, 0.5}));
    EXPECT_TRUE(numeric_operand_values({}).empty());
}

TEST(Operands, Matrices) {
    EXPECT_EQ(operands_matrix(numbers({1, 0, 0, 1, 10, 20})), (Matrix{1, 0, 0, 1, 10, 20}));
    EXPECT_EQ(operands_matrix(numbers({1, 0, 0, 1, 10})), std::nullopt);
    auto with_name = numbers({1, 0, 0, 1, 10, 20});
    with_name[3] = Object::name("x");
    EXPECT_EQ(operands_matrix(with_name), std::nullopt);
    EXPECT_EQ(operands_matrix(numbers({1, 0, 0, 1, 10, 20, 30})), std::nullopt);

    auto trailing = numbers({1, 0, 0, 1, 10, 20});
    // Seven operands now, the name first: the exact reader would refuse this list, while the
    // trailing one looks only at the last six.
    trailing.insert(trailing.begin(), Object::name("Im1"));
    EXPECT_EQ(trailing_operands_matrix(trailing), (Matrix{1, 0, 0, 1, 10, 20}));
    EXPECT_EQ(trailing_operands_matrix(numbers({1, 2, 3})), std::nullopt);
    // Here the name is among the last six, so the count is right but the read still fails.
    EXPECT_EQ(trailing_operands_matrix(with_name), std::nullopt);
}

TEST(Operands, MatrixObjectsFollowOneReference) {
    cos::Document document;
    const std::uint32_t stored = cos::add_object(document, Object(numbers({2, 0, 0, 2, 5, 6})));
    EXPECT_EQ(read_matrix_object(document, Object(cos::Reference{stored, 0})),
              (Matrix{2, 0, 0, 2, 5, 6}));
    // A default Matrix is the identity, 1 0 0 1 0 0.
    EXPECT_EQ(read_matrix_object(document, Object(numbers({1, 0, 0, 1, 0, 0}))), Matrix{});
    EXPECT_EQ(read_matrix_object(document, Object(numbers({1, 0, 0, 1, 0}))), std::nullopt);
    // Only the reference to the whole array is followed. One standing in for an element is not a
    // number, so the matrix is refused.
    Array with_reference = numbers({1, 0, 0, 1, 0, 0});
    with_reference[4] = Object(cos::Reference{stored, 0});
    EXPECT_EQ(read_matrix_object(document, Object(with_reference)), std::nullopt);
    EXPECT_EQ(read_matrix_object(document, Object(cos::Reference{999, 0})), std::nullopt);
    EXPECT_EQ(read_matrix_object(document, Object::integer(1)), std::nullopt);
}

TEST(Operands, MultiplyAppliesTheFirstMatrixFirst) {
    const Matrix translate{1, 0, 0, 1, 10, 20};
    const Matrix scale{2, 0, 0, 2, 0, 0};
    // Translating first puts the offset through the scale: 10 * 2 = 20 and 20 * 2 = 40. In the
    // other order it stays 10, 20.
    EXPECT_EQ(multiply_matrix(translate, scale), (Matrix{2, 0, 0, 2, 20, 40}));
    EXPECT_EQ(multiply_matrix(scale, translate), (Matrix{2, 0, 0, 2, 10, 20}));
}

TEST(Operands, TransformRectBoundsTheCorners) {
    // This matrix maps (x, y) to (-y, x), so corner (10, 5) lands on (-5, 10) and the box spans x
    // from -5 to 0 and y from 0 to 10.
    EXPECT_EQ(transform_rect(Matrix{0, 1, -1, 0, 0, 0}, Rect{0, 0, 10, 5}), (Rect{-5, 0, 0, 10}));
    EXPECT_EQ(transform_rect(Matrix{}, Rect{10, 5, 0, 0}), (Rect{0, 0, 10, 5}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double max = std::numeric_limits<double>::max();
    // An undefined coordinate is passed over; with none left an axis keeps its start values.
    EXPECT_EQ(transform_rect(Matrix{}, Rect{nan, 0, 5, 1}), (Rect{5, 0, 5, 1}));
    // Zero times NaN is NaN, so an undefined x spoils its corner's y as well. With both x values
    // undefined, neither axis has a value left.
    EXPECT_EQ(transform_rect(Matrix{}, Rect{nan, 0, nan, 1}), (Rect{max, max, -max, -max}));
    // Of equal coordinates the first corner's is kept: here a negative zero
    // on both sides, though the last two corners are at positive zero.
    const Rect zeros = transform_rect(Matrix{1, 0, -0.0, 1, -0.0, 0}, Rect{-0.0, 0, 0, 1});
    EXPECT_EQ(zeros, (Rect{0, 0, 0, 1}));
    // Negative and positive zero compare equal, so the check above cannot tell them apart; the
    // sign bit can.
    EXPECT_TRUE(std::signbit(zeros.x0));
    EXPECT_TRUE(std::signbit(zeros.x1));
}

}  // namespace
}  // namespace ts::content
