/*
 * Moves and resizes existing comments by rewriting the coordinates in their dictionaries. Each
 * change is made on a clone of the stored object and put back with set_object, so a refusal before
 * that point leaves the document as it was. A move shifts the coordinate entries and the popup. A
 * resize is dispatched on the subtype: stamps only get a new /Rect, boxes and ink are also
 * redrawn. The redraw reads the stored object, so the new dictionary has to be written first and
 * the previous one kept for the case that drawing fails.
 */
#include "annot/move_comment.hpp"

#include <algorithm>

#include "annot/comment_builders.hpp"
#include "annot/comment_edit_steps.hpp"
#include "annot/comment_model.hpp"
#include "annot/ink_strokes.hpp"
#include "annot/new_comment_geometry.hpp"
#include "annot/redraw.hpp"
#include "annot/resolved_entries.hpp"
#include "cos/object_dictionary.hpp"

namespace ts::annot {
namespace {

AnnotError not_dictionary(cos::Reference ref) {
    return AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary(ref)}};
}

// The array shifted by (dx, dy) at even and odd positions; only the first
// four elements unless `all`. None when the object is not a direct array.
std::optional<cos::Array> offset_coordinates(const cos::Object& object, double dx, double dy,
                                             bool all) {
    const cos::Array* array = object.as_array();
    if (!array) return std::nullopt;
    cos::Array out = *array;
    // Parity follows the position in the array, and an element that is no number keeps its place,
    // so x and y can't swap. [10 20 110 40] moved by (5, -3) becomes [15 17 115 37].
    for (std::size_t i = 0; i < out.size() && (all || i < 4); ++i) {
        if (const auto value = out[i].as_number()) {
            out[i] = cos::Object::real(*value + (i % 2 == 0 ? dx : dy));
        }
    }
    return out;
}

// A missing key, or a value that is not a direct array, is left untouched. That lets move_comment
// run the same list of keys over every subtype.
void shift_key(cos::Dictionary& dict, std::string_view key, double dx, double dy, bool all) {
    cos::Object* value = cos::dict_get_mut(dict, key);
    if (!value) return;
    if (auto shifted = offset_coordinates(*value, dx, dy, all))
        *value = cos::Object(std::move(*shifted));
}

// /InkList is an array of arrays, and shift_key would find no numbers at its top level. Each
// stroke is shifted by itself, so the alternation of x and y starts afresh with it.
void shift_ink(cos::Dictionary& dict, double dx, double dy) {
    cos::Object* value = cos::dict_get_mut(dict, "InkList");
    cos::Array* strokes = value ? value->as_array() : nullptr;
    if (!strokes) return;
    for (cos::Object& stroke : *strokes) {
        if (auto shifted = offset_coordinates(stroke, dx, dy, true))
            stroke = cos::Object(std::move(*shifted));
    }
}

// Nothing is written when the popup is not a dictionary, and the comment's own move stands
// regardless.
void move_popup_rect(cos::Document& document, cos::Reference popup, double dx, double dy) {
    cos::Object object = cos::clone_object(*cos::get_object(document, popup.number));
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return;
    shift_key(*dict, "Rect", dx, dy, false);
    cos::set_object(document, popup.number, popup.generation, std::move(object));
}

// Stricter than read_number_array: a single element that is no number rejects the whole rectangle,
// so resize_ink falls back to the bounds of the strokes.
std::optional<std::array<double, 4>> number_rect(const cos::Document& document,
                                                 const cos::Dictionary& dict) {
    const cos::Object* entry = cos::dict_get(dict, "Rect");
    if (!entry) return std::nullopt;
    const cos::SharedObject rect = cos::resolve_object(document, *entry);
    const cos::Array* array = rect->as_array();
    if (!array || array->size() != 4) return std::nullopt;
    std::array<double, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = cos::resolve_object(document, (*array)[i])->as_number();
        if (!value) return std::nullopt;
        n[i] = *value;
    }
    return corners_rect({n[0], n[1]}, {n[2], n[3]});
}

// One axis of the ink mapping: onto [s, t], or the middle when the strokes
// have no extent there.
double map_axis(double p, double lo, double hi, double s, double t) {
    // For example 15 in [10, 20] mapped onto [100, 140] gives 0.5 * 40 + 100 = 120. A purely
    // horizontal or vertical drawing has hi equal to lo on one axis, and the middle avoids
    // dividing by zero.
    return hi > lo ? (p - lo) / (hi - lo) * (t - s) + s : (s + t) / 2;
}

// Scales the strokes into the new rectangle while the gap between strokes and border keeps its
// absolute size. With strokes from 12 to 88 in an old /Rect from 10 to 90, the gap is 2 on both
// sides, so a new side from 0 to 200 maps the strokes onto 2 to 198.
AnnotResult<void> resize_ink(cos::Document& document, cos::Reference id,
                             const cos::Dictionary& previous, Point a, Point b,
                             const EditContext& context) {
    std::vector<Stroke> strokes = ink_strokes(document, previous);
    const auto bounds = stroke_bounds(strokes);
    if (!bounds) return std::unexpected(refused("the drawing has no strokes"));
    const auto old = number_rect(document, previous).value_or(*bounds);
    if (!usable(a) || !usable(b)) return std::unexpected(refused("invalid rectangle (too small)"));
    const auto [ux, uy, vx, vy] = corners_rect(a, b);
    // Strokes that reach beyond the old /Rect would give a negative gap, which is taken as zero so
    // that they end at the new border and not outside it.
    const double sx = ux + std::max((*bounds)[0] - old[0], 0.0);
    const double sy = uy + std::max((*bounds)[1] - old[1], 0.0);
    const double tx = vx - std::max(old[2] - (*bounds)[2], 0.0);
    const double ty = vy - std::max(old[3] - (*bounds)[3], 0.0);
    // Besides the minimum side of 1, the two gaps must fit: gaps of 6 in a side of 10 would put
    // the start at 6 and the end at 4, turning the drawing around.
    if (vx - ux < 1 || vy - uy < 1 || tx < sx || ty < sy) {
        return std::unexpected(refused("invalid rectangle (too small)"));
    }
    cos::Array list;
    for (const Stroke& stroke : strokes) {
        std::vector<double> numbers;
        for (Point p : stroke) {
            numbers.push_back(map_axis(p.x, (*bounds)[0], (*bounds)[2], sx, tx));
            numbers.push_back(map_axis(p.y, (*bounds)[1], (*bounds)[3], sy, ty));
        }
        list.push_back(cos::Object(real_array(numbers)));
    }
    cos::Dictionary changed = previous;
    cos::dict_set(changed, "InkList", cos::Object(std::move(list)));
    cos::dict_set(changed, "Rect", cos::Object(real_array(std::array<double, 4>{ux, uy, vx, vy})));
    set_modified_date(changed, context);
    cos::Object object = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return std::unexpected(not_dictionary(id));
    *dict = std::move(changed);
    cos::set_object(document, id.number, id.generation, std::move(object));
    // previous is still the untouched dictionary, since the edits went into the copy, and it is
    // handed on as the state to go back to.
    return regenerate_or_restore(document, id, previous);
}

// The numbers of /CL when there are exactly six.
std::optional<std::array<double, 6>> callout_line(const cos::Dictionary& dict) {
    const cos::Object* entry = cos::dict_get(dict, "CL");
    const cos::Array* array = entry ? entry->as_array() : nullptr;
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        if (const auto value = element.as_number()) numbers.push_back(*value);
    }
    // Six numbers are three points: the tip, the bend and the end at the text box. A line of two
    // points has four and is treated as no callout.
    if (numbers.size() != 6) return std::nullopt;
    std::array<double, 6> out{};
    std::copy(numbers.begin(), numbers.end(), out.begin());
    return out;
}

// The room kept around the line's points, growing with the border width. A width of 2 gives 1 + 12
// + 1 = 14, and a negative one counts as 0 and gives 7. Only direct entries are read, which is why
// the caller passes resolved ones.
double callout_margin(const cos::Dictionary& dict) {
    const cos::Object* border = cos::dict_get(dict, "BS");
    const cos::Dictionary* bs = border ? border->as_dict() : nullptr;
    const cos::Object* width = bs ? cos::dict_get(*bs, "W") : nullptr;
    const auto w = width ? width->as_number() : std::nullopt;
    // The same formula for a width of 1: 0.5 + 9 + 1.
    if (!w) return 10.5;
    const double clamped = std::max(*w, 0.0);
    return clamped / 2 + (3 * clamped + 6) + 1;
}

}  // namespace

// No appearance is rebuilt. A PDF viewer fits the appearance into /Rect, so a rectangle shifted
// without a change of size carries the drawing along.
AnnotResult<void> move_comment(cos::Document& document, std::size_t page, std::size_t index,
                               double dx, double dy, const EditContext& context) {
    if (!usable(dx) || !usable(dy)) return std::unexpected(refused("invalid offset"));
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    cos::Object object = cos::clone_object(*cos::get_object(document, ids->annot.number));
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return std::unexpected(not_dictionary(ids->annot));
    // Read before the object is moved into the document below, after which dict must not be used.
    const std::optional<cos::Reference> popup = cos::dict_get_ref(*dict, "Popup");
    // /Rect and /L are limited to four numbers, whereas the other arrays hold as many points as
    // the comment has.
    shift_key(*dict, "Rect", dx, dy, false);
    shift_key(*dict, "QuadPoints", dx, dy, true);
    shift_key(*dict, "L", dx, dy, false);
    shift_key(*dict, "CL", dx, dy, true);
    shift_key(*dict, "Vertices", dx, dy, true);
    shift_ink(*dict, dx, dy);
    set_modified_date(*dict, context);
    cos::set_object(document, ids->annot.number, ids->annot.generation, std::move(object));
    if (popup) move_popup_rect(document, *popup, dx, dy);
    return {};
}

// The rectangle is written as given, so the caller must have ordered and checked it. The stamp's
// drawing is not rebuilt, as viewers stretch it to /Rect.
AnnotResult<void> set_stamp_rect(cos::Document& document, cos::Reference annot,
                                 const std::array<double, 4>& rect, const EditContext& context) {
    cos::Object object = cos::clone_object(*cos::get_object(document, annot.number));
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return std::unexpected(not_dictionary(annot));
    cos::dict_set(*dict, "Rect", cos::Object(real_array(rect)));
    set_modified_date(*dict, context);
    cos::set_object(document, annot.number, annot.generation, std::move(object));
    return {};
}

// The two points give the comment's box. For a callout, /Rect is then widened to take in the line
// and /RD records how far the box lies inside it. For anything else the box is /Rect.
AnnotResult<void> set_comment_rect(cos::Document& document, cos::Reference annot, Point a, Point b,
                                   const EditContext& context, bool skip_check) {
    const auto box = corners_rect(a, b);
    if (!usable(a) || !usable(b) || box[2] - box[0] < 1 || box[3] - box[1] < 1) {
        return std::unexpected(refused("invalid rectangle (too small)"));
    }
    const cos::SharedObject stored = cos::get_object(document, annot.number);
    const cos::Dictionary* found = dictionary_of(*stored);
    const cos::Dictionary previous = found ? *found : cos::Dictionary{};
    if (!skip_check) {
        // Asked before anything is written, so a comment that can't be redrawn is refused with the
        // document unchanged.
        if (auto checked = check_comment_redrawable(document, previous); !checked) return checked;
    }
    cos::Object object = cos::clone_object(*stored);
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict) return std::unexpected(not_dictionary(annot));
    std::array<double, 4> rect = box;
    if (auto line = callout_line(*dict)) {
        auto& cl = *line;
        const auto [left, bottom, right, top] = box;
        const double middle_y = (bottom + top) / 2;
        // The line's end is attached to the side of the box that faces the bend. With a box of
        // [100 100 200 150] and a bend at x = 60, the end goes to (100, 125).
        if (left > cl[2]) {
            cl[4] = left, cl[5] = middle_y;
        } else if (cl[2] > right) {
            cl[4] = right, cl[5] = middle_y;
        } else {
            // The bend lies within the box's width here, so the end goes to the middle of the top
            // or bottom edge. A bend that is not above the top gets the bottom.
            cl[4] = (left + right) / 2, cl[5] = cl[3] > top ? top : bottom;
        }
        const double m = callout_margin(resolved_entries(document, *dict));
        // The end point lies on the box's edge and needs no share in this. Take that box with the
        // tip at (20, 40), the bend at (60, 125) and m = 10.5: /Rect becomes [9.5 29.5 200 150]
        // and /RD [90.5 70.5 0 0].
        rect = {std::min({left, cl[0] - m, cl[2] - m}), std::min({bottom, cl[1] - m, cl[3] - m}),
                std::max({right, cl[0] + m, cl[2] + m}), std::max({top, cl[1] + m, cl[3] + m})};
        cos::dict_set(*dict, "CL", cos::Object(real_array(cl)));
        cos::dict_set(*dict, "RD",
                      cos::Object(real_array(std::array<double, 4>{
                          left - rect[0], bottom - rect[1], rect[2] - right, rect[3] - top})));
    } else {
        // /RD insets the drawing from /Rect, so a leftover one would make the comment smaller than
        // the box asked for.
        cos::dict_remove(*dict, "RD");
    }
    cos::dict_set(*dict, "Rect", cos::Object(real_array(rect)));
    set_modified_date(*dict, context);
    cos::set_object(document, annot.number, annot.generation, std::move(object));
    auto drawn = skip_check ? rebuild_comment_appearance(document, annot)
                            : regenerate_comment_appearance(document, annot);
    if (!drawn) {
        // Puts the whole earlier dictionary back, including its modification date, so a failed
        // redraw leaves no half-made change.
        cos::set_object(document, annot.number, annot.generation, previous);
        return drawn;
    }
    return {};
}

AnnotResult<void> resize_comment(cos::Document& document, std::size_t page, std::size_t index,
                                 Point a, Point b, const EditContext& context) {
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    const cos::Dictionary previous = annotation_dictionary(document, ids->annot);
    const std::string subtype = subtype_text(previous);
    if (subtype == "Stamp") {
        const auto rect = corners_rect(a, b);
        // A stamp may have any positive size, while the other kinds need at least 1 a side.
        if (!usable(a) || !usable(b) || rect[2] <= rect[0] || rect[3] <= rect[1]) {
            return std::unexpected(refused("invalid rectangle (too small)"));
        }
        return set_stamp_rect(document, ids->annot, rect, context);
    }
    if (subtype == "Square" || subtype == "Circle" || subtype == "FreeText") {
        return set_comment_rect(document, ids->annot, a, b, context, false);
    }
    // Ink goes its own way because its points must be scaled along with the rectangle.
    if (subtype == "Ink") return resize_ink(document, ids->annot, previous, a, b, context);
    return std::unexpected(refused(subtype + " comments can't be resized"));
}

}  // namespace ts::annot
