/*
 * Turns /InkList into strokes of finite points and measures the box around them. References are
 * followed for the list and for its elements, while the numbers inside a stroke are read as they
 * stand.
 */
#include "annot/ink_strokes.hpp"

#include <algorithm>
#include <cmath>

namespace ts::annot {

std::vector<Stroke> ink_strokes(const cos::Document& document, const cos::Dictionary& annot) {
    std::vector<Stroke> strokes;
    const cos::Object* entry = cos::dict_get(annot, "InkList");
    if (!entry) return strokes;
    const cos::SharedObject list = cos::resolve_object(document, *entry);
    const cos::Array* array = list->as_array();
    if (!array) return strokes;
    for (const cos::Object& element : *array) {
        const cos::SharedObject stroke_object = cos::resolve_object(document, element);
        // Added before the type check, so an element that is not an array still gets its empty
        // stroke.
        Stroke& stroke = strokes.emplace_back();
        const cos::Array* numbers = stroke_object->as_array();
        if (!numbers) continue;
        double x = 0;
        bool have_x = false;
        for (const cos::Object& number : *numbers) {
            const auto value = number.as_number();
            if (!value) continue;
            if (!have_x) {
                x = *value;
                have_x = true;
                continue;
            }
            // The pair is kept or dropped as a whole: dropping only the bad half would shift every
            // later x and y.
            if (std::isfinite(x) && std::isfinite(*value)) stroke.push_back({x, *value});
            have_x = false;
        }
    }
    return strokes;
}

std::optional<std::array<double, 4>> stroke_bounds(const std::vector<Stroke>& strokes) {
    std::optional<std::array<double, 4>> box;
    for (const Stroke& stroke : strokes) {
        for (Point p : stroke) {
            // The first point seeds the box; starting from zeros would stretch it to the origin.
            if (!box) {
                box = std::array<double, 4>{p.x, p.y, p.x, p.y};
                continue;
            }
            (*box)[0] = std::min((*box)[0], p.x);
            (*box)[1] = std::min((*box)[1], p.y);
            (*box)[2] = std::max((*box)[2], p.x);
            (*box)[3] = std::max((*box)[3], p.y);
        }
    }
    return box;
}

}  // namespace ts::annot
