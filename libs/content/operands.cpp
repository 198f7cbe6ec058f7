#include "content/operands.hpp"

#include <cmath>
#include <limits>

namespace ts::content {

std::vector<double> numeric_operand_values(std::span<const cos::Object> operands) {
    std::vector<double> values;
    for (const cos::Object& operand : operands) {
        if (const auto v = operand_number(operand)) values.push_back(*v);
    }
    return values;
}

std::optional<Matrix> operands_matrix(std::span<const cos::Object> operands) {
    if (operands.size() != 6) return std::nullopt;
    double v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto n = operand_number(operands[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<Matrix> read_matrix_object(const cos::Document& document, const cos::Object& object) {
    const cos::SharedObject resolved = cos::resolve_object(document, object);
    const cos::Array* items = resolved->as_array();
    return items ? operands_matrix(*items) : std::nullopt;
}

std::optional<Matrix> trailing_operands_matrix(std::span<const cos::Object> operands) {
    if (operands.size() < 6) return std::nullopt;
    return operands_matrix(operands.last(6));
}

Matrix multiply_matrix(const Matrix& m1, const Matrix& m2) {
    return Matrix{
        m1.a * m2.a + m1.b * m2.c,        m1.a * m2.b + m1.b * m2.d,
        m1.c * m2.a + m1.d * m2.c,        m1.c * m2.b + m1.d * m2.d,
        m1.e * m2.a + m1.f * m2.c + m2.e, m1.e * m2.b + m1.f * m2.d + m2.f,
    };
}

Rect transform_rect(const Matrix& m, const Rect& r) {
    constexpr double kMax = std::numeric_limits<double>::max();
    Rect out{kMax, kMax, -kMax, -kMax};
    const double corners[4][2] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y0}, {r.x1, r.y1}};
    for (const auto& [x, y] : corners) {
        const double tx = m.a * x + m.c * y + m.e;
        const double ty = m.b * x + m.d * y + m.f;
        if (!std::isnan(tx)) {
            out.x0 = std::min(out.x0, tx);
            out.x1 = std::max(out.x1, tx);
        }
        if (!std::isnan(ty)) {
            out.y0 = std::min(out.y0, ty);
            out.y1 = std::max(out.y1, ty);
        }
    }
    return out;
}

}  // namespace ts::content
