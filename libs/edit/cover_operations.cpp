/*
 * Builds the operations that turn a region's invisible text visible, with one filled shape per
 * paragraph beneath it when a cover colour is given. Paragraph boxes are in page space, so each
 * corner goes through the inverse of the matrix in force before it is written. Colour and matrix
 * are checked before any operation is added.
 */
#include "edit/cover_operations.hpp"

#include <algorithm>
#include <cmath>

#include "edit/operand_geometry.hpp"

namespace ts::edit {

EditResult<std::vector<content::Operation>> cover_operations(const TextRegion& region,
                                                             std::span<const Paragraph> paragraphs,
                                                             const TextFormat& format,
                                                             const cos::Matrix& matrix) {
    std::vector<content::Operation> ops;
    if (!region.invisible) return ops;
    const auto visible = [] { return content::new_operation("Tr", {cos::Object::integer(0)}); };
    if (!format.cover_color) {
        ops.push_back(visible());
        return ops;
    }
    const Colour& colour = *format.cover_color;
    // NaN fails the finite test, so it is refused along with values out of range.
    if (!std::ranges::all_of(colour,
                             [](double c) { return std::isfinite(c) && c >= 0 && c <= 1; })) {
        return edit_failure("the cover colour must be RGB values from 0 to 1");
    }
    const auto& [a, b, c, d, e, f] = matrix;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) {
        return edit_failure("the paragraph is drawn in a space it can't be covered in");
    }
    ops.push_back(content::new_operation("q", {}));
    ops.push_back(content::new_operation(
        "rg", {number_object(colour[0]), number_object(colour[1]), number_object(colour[2])}));
    for (std::size_t index : region.paragraphs) {
        // Indices beyond the list are skipped without an error.
        if (index >= paragraphs.size()) continue;
        const cos::Rect box = paragraphs[index].bounds;
        // A tenth of the height, kept from 0.5 to 2: 12 high gives 1.2, 30 high gives 2.
        const double margin = std::clamp(std::fabs(box.y1 - box.y0) / 10, 0.5, 2.0);
        const double x0 = box.x0 - margin, y0 = box.y0 - margin;
        const double x1 = box.x1 + margin, y1 = box.y1 + margin;
        const std::array<std::array<double, 2>, 4> corners{
            {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [X, Y] = corners[i];
            // Solves the matrix for the point that lands on (X, Y). Scaled by 2 without an offset,
            // X = 8.8 becomes 4.4.
            const double x = (d * (X - e) - c * (Y - f)) / det;
            const double y = (a * (Y - f) - b * (X - e)) / det;
            if (!std::isfinite(x) || !std::isfinite(y)) {
                return edit_failure("the paragraph's area can't be covered");
            }
            ops.push_back(
                content::new_operation(i == 0 ? "m" : "l", {number_object(x), number_object(y)}));
        }
        ops.push_back(content::new_operation("h", {}));
    }
    // One fill paints all the boxes as a single path.
    ops.push_back(content::new_operation("f", {}));
    ops.push_back(content::new_operation("Q", {}));
    // Comes after the Q, which would otherwise restore the invisible mode.
    ops.push_back(visible());
    return ops;
}

}  // namespace ts::edit
