#include "content/operands.hpp"

#include <algorithm>
#include <limits>

namespace ts::content {

std::vector<double> numeric_operand_values(std::span<const cos::Object> operands) {
    std::vector<double> values;
    for (const cos::Object& operand : operands) {
        if (const auto v = operand_number(operand)) values.push_back(*v);
    }
    return values;
}

std::optional<Matrix> read_matrix_object(const cos::Document& document, const cos::Object& object) {
    const cos::SharedObject resolved = cos::resolve_object(document, object);
    const cos::Array* items = resolved->as_array();
    return items ? operands_matrix(*items) : std::nullopt;
}

namespace {

// The least and the greatest of the values, from the largest finite bound.
// A NaN value is passed over without a test of its own: it is neither less
// nor greater than the bound, so std::min and std::max keep the bound; of
// two equal values the earlier is kept.
constexpr double kMaxBound = std::numeric_limits<double>::max();
double least(double v1, double v2, double v3, double v4) {
    return std::min(std::min(std::min(std::min(kMaxBound, v1), v2), v3), v4);
}
double greatest(double v1, double v2, double v3, double v4) {
    return std::max(std::max(std::max(std::max(-kMaxBound, v1), v2), v3), v4);
}

}  // namespace

Rect transform_rect(const Matrix& m, const Rect& r) {
    const auto x = [&](double px, double py) { return m.a * px + m.c * py + m.e; };
    const auto y = [&](double px, double py) { return m.b * px + m.d * py + m.f; };
    const double x1 = x(r.x0, r.y0), x2 = x(r.x0, r.y1), x3 = x(r.x1, r.y0), x4 = x(r.x1, r.y1);
    const double y1 = y(r.x0, r.y0), y2 = y(r.x0, r.y1), y3 = y(r.x1, r.y0), y4 = y(r.x1, r.y1);
    return Rect{least(x1, x2, x3, x4), least(y1, y2, y3, y4), greatest(x1, x2, x3, x4),
                greatest(y1, y2, y3, y4)};
}

}  // namespace ts::content
