/*
 * Restyles existing comments by editing their annotation dictionaries. The three setters share one
 * path: find the unlocked comment, copy its dictionary as `previous`, finish the checks, edit a
 * second copy, store that copy, then redraw. The order matters because a refused request must
 * leave the document untouched, while a redraw that fails after the store needs `previous` to go
 * back to. `fit_text_box_rect` only computes a rectangle from a dictionary and a text and writes
 * nothing. Font size changes use it to make room for the new size.
 */
#include "annot/comment_properties.hpp"

#include <algorithm>
#include <cmath>

#include "annot/appearance.hpp"
#include "annot/comment_builders.hpp"
#include "annot/comment_edit_steps.hpp"
#include "annot/move_comment.hpp"
#include "annot/redraw.hpp"
#include "annot/resolved_entries.hpp"
#include "annot/rich_text.hpp"
#include "annot/text_appearance.hpp"
#include "fonts/text_width.hpp"

namespace ts::annot {
namespace {

// One unusable component, such as NaN, rejects the whole colour. Being out of range is no reason
// for refusal: 2 or -1 pass here and end up in /C as 1 and 0.
bool usable_colour(const Rgb& colour) {
    return std::all_of(colour.begin(), colour.end(), [](double c) { return usable(c); });
}

// A missing key and an entry that is no number both give none, so callers can't tell them apart.
std::optional<double> number_at(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    return entry ? entry->as_number() : std::nullopt;
}

// /BS /W, negative read as 0; none without a /BS holding a number (the
// comment is read with its indirect entries resolved).
std::optional<double> border_width(const cos::Dictionary& annot) {
    const cos::Object* border = cos::dict_get(annot, "BS");
    const cos::Dictionary* bs = border ? border->as_dict() : nullptr;
    const auto w = bs ? number_at(*bs, "W") : std::nullopt;
    if (!w) return std::nullopt;
    return std::max(*w, 0.0);
}

// Elements that are no numbers are skipped, which shortens the result and shifts later positions:
// [0 /X 5] gives {0, 5}. A caller that relies on positions has to compare the array's own size
// too.
std::vector<double> numbers_of(const cos::Dictionary& dict, std::string_view key) {
    std::vector<double> out;
    const cos::Object* entry = cos::dict_get(dict, key);
    const cos::Array* array = entry ? entry->as_array() : nullptr;
    if (!array) return out;
    for (const cos::Object& element : *array) {
        if (const auto value = element.as_number()) out.push_back(*value);
    }
    return out;
}

// /LE is either one name or an array of names. A single name other than None is enough; elements
// of another type count as no ending.
bool has_line_ending(const cos::Dictionary& annot) {
    const cos::Object* entry = cos::dict_get(annot, "LE");
    if (!entry) return false;
    if (const cos::Name* name = entry->as_name()) return name->bytes != "None";
    const cos::Array* array = entry->as_array();
    if (!array) return false;
    return std::any_of(array->begin(), array->end(), [](const cos::Object& element) {
        return element.as_name() && element.as_name()->bytes != "None";
    });
}

// A line's rectangle grows to hold its endings; it never shrinks here.
void extend_for_endings(cos::Dictionary& annot, std::string_view subtype) {
    // Callouts also carry /LE, but their rectangle is left alone here.
    if ((subtype != "Line" && subtype != "PolyLine") || !has_line_ending(annot)) return;
    const std::vector<double> points = numbers_of(annot, subtype == "Line" ? "L" : "Vertices");
    // The loop below reads points[i + 1], so an odd count must stop here. It can also arise when a
    // non-number was skipped. One infinite or NaN coordinate would spoil the whole rectangle.
    if (points.size() < 4 || points.size() % 2 != 0 ||
        !std::all_of(points.begin(), points.end(), [](double v) { return std::isfinite(v); })) {
        return;
    }
    double x0 = points[0], y0 = points[1], x1 = points[0], y1 = points[1];
    for (std::size_t i = 0; i < points.size(); i += 2) {
        x0 = std::min(x0, points[i]), x1 = std::max(x1, points[i]);
        y0 = std::min(y0, points[i + 1]), y1 = std::max(y1, points[i + 1]);
    }
    // Without a width in /BS the line counts as 1 wide.
    const double w = border_width(annot).value_or(1);
    // The margin around the points grows with the line width: a width of 1 gives 3 + 6 + 0.5 + 1 =
    // 10.5 on each side.
    const double e = 3 * w + 6 + w / 2 + 1;
    const std::vector<double> rect = numbers_of(annot, "Rect");
    if (rect.size() < 4) return;
    const std::array<double, 4> grown{std::min(rect[0], x0 - e), std::min(rect[1], y0 - e),
                                      std::max(rect[2], x1 + e), std::max(rect[3], y1 + e)};
    // An already large enough /Rect is not rewritten, so its entry stays exactly as it was.
    if (!std::equal(grown.begin(), grown.end(), rect.begin())) {
        cos::dict_set(annot, "Rect", cos::Object(real_array(grown)));
    }
}

// A callout has an ending at one end only, a line or polyline at both. `apply_comment_style`
// indexes the list by its size without further checks, so an empty list has to be refused here.
AnnotResult<void> check_line_endings(const cos::Dictionary& annot, std::string_view subtype,
                                     const std::vector<LineEnding>& endings) {
    const bool callout = subtype == "FreeText" && cos::dict_contains(annot, "CL");
    const bool line = subtype == "Line" || subtype == "PolyLine";
    if ((callout && endings.size() == 1) || (line && endings.size() == 2)) return {};
    return std::unexpected(refused("this comment has no line endings to change"));
}

// Edits the dictionary in memory only; fields of the change that are not set leave their entries
// as they are. Values must have passed the checks in `set_comment_properties`, because the clamps
// below don't catch NaN.
void apply_comment_style(cos::Dictionary& annot, std::string_view subtype,
                         const StyleChange& change) {
    if (change.colour) {
        // In a text box /C is the background, which `set_comment_fill` owns, so the colour goes to
        // the text through /DA. The font size is read back and written again, or it would be lost
        // with the old string. The rich text is rewritten after /DA so that both describe the same
        // look.
        if (subtype == "FreeText") {
            cos::dict_set(annot, "DA",
                          cos::Object::string(
                              text_box_da(*change.colour, read_default_appearance(annot).size)));
            write_text_box_rich_text(annot);
        } else {
            cos::dict_set(annot, "C", cos::Object(colour_array(*change.colour)));
        }
    }
    if (change.opacity) {
        const double opacity = std::clamp(*change.opacity, 0.0, 1.0);
        // Full opacity is what a missing /CA means, so 1 and above remove the entry instead of
        // writing it.
        if (opacity < 1) {
            cos::dict_set(annot, "CA", cos::Object::real(opacity));
        } else {
            cos::dict_remove(annot, "CA");
        }
    }
    if (change.border_width) {
        // Starts from the present /BS so that its other entries, such as a dash pattern, survive a
        // new width. /Border goes away, as it would state a second, outdated width.
        const cos::Object* present = cos::dict_get(annot, "BS");
        cos::Dictionary border =
            present && present->as_dict() ? *present->as_dict() : cos::Dictionary{};
        cos::dict_set(border, "W", cos::Object::real(std::max(*change.border_width, 0.0)));
        cos::dict_set(annot, "BS", cos::Object(std::move(border)));
        cos::dict_remove(annot, "Border");
    }
    if (change.line_endings) {
        const auto& endings = *change.line_endings;
        if (endings.size() == 1) {
            cos::dict_set(annot, "LE", cos::name_object(line_ending_name(endings[0])));
        } else {
            cos::dict_set(annot, "LE",
                          cos::Object(cos::Array{cos::name_object(line_ending_name(endings[0])),
                                                 cos::name_object(line_ending_name(endings[1]))}));
        }
    }
    // Runs last because the margin depends on the /BS and /LE written above. It also runs when
    // only the colour or opacity changes.
    extend_for_endings(annot, subtype);
}

// Stores the changed dictionary in the annotation object.
AnnotResult<void> store(cos::Document& document, cos::Reference id, cos::Dictionary changed,
                        const EditContext& context) {
    // The dictionary is replaced as a whole, not merged: a key missing from `changed` disappears
    // from the comment. That is how removals such as /CA or /Border take effect.
    auto editable = editable_annot(document, id);
    if (!editable) return std::unexpected(editable.error());
    set_modified_date(changed, context);
    editable->dict() = std::move(changed);
    cos::set_object(document, id.number, id.generation, std::move(editable->object));
    return {};
}

}  // namespace

AnnotResult<void> set_comment_properties(cos::Document& document, std::size_t page,
                                         std::size_t index, const StyleChange& change,
                                         const EditContext& context) {
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    // Read with its indirect entries in place, so that a restyle keeps them.
    const cos::Dictionary previous =
        resolved_entries(document, annotation_dictionary(document, ids->annot));
    const std::string subtype = subtype_text(previous);
    // The appearance built here is thrown away. It only tests whether this kind of comment can be
    // drawn at all, before anything is written.
    if (!build_appearance(previous)) {
        return std::unexpected(AnnotError{AnnotError::CannotRestyle{subtype}});
    }
    // Only values that can't be clamped are refused. An opacity of 1.5 or a width of -2 passes and
    // becomes 1 or 0 in `apply_comment_style`.
    if ((change.colour && !usable_colour(*change.colour)) ||
        (change.opacity && !std::isfinite(*change.opacity)) ||
        (change.border_width && !std::isfinite(*change.border_width))) {
        return std::unexpected(refused("invalid style"));
    }
    if (change.line_endings) {
        if (auto checked = check_line_endings(previous, subtype, *change.line_endings); !checked) {
            return checked;
        }
    }
    // Asked of the old dictionary while the document is still unchanged, so a refusal needs no
    // undo.
    if (auto checked = check_comment_redrawable(document, previous); !checked) return checked;
    cos::Dictionary changed = previous;
    apply_comment_style(changed, subtype, change);
    if (auto stored = store(document, ids->annot, std::move(changed), context); !stored) {
        return stored;
    }
    // The new dictionary is already stored at this point; `previous` is handed over for the case
    // that drawing fails.
    return regenerate_or_restore(document, ids->annot, previous);
}

AnnotResult<void> set_comment_fill(cos::Document& document, std::size_t page, std::size_t index,
                                   const std::optional<Rgb>& fill, const EditContext& context) {
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    // Read with its indirect entries in place, so that a restyle keeps them.
    const cos::Dictionary previous =
        resolved_entries(document, annotation_dictionary(document, ids->annot));
    const std::string subtype = subtype_text(previous);
    if (subtype != "Square" && subtype != "Circle" && subtype != "Polygon" &&
        subtype != "FreeText") {
        return std::unexpected(
            refused("only rectangles, ovals, polygons and text boxes can be filled"));
    }
    if (!build_appearance(previous)) {
        return std::unexpected(AnnotError{AnnotError::CannotRestyle{subtype}});
    }
    if (fill && !usable_colour(*fill)) return std::unexpected(refused("invalid fill colour"));
    if (auto checked = check_comment_redrawable(document, previous); !checked) return checked;
    cos::Dictionary changed = previous;
    // Shapes keep their interior colour in /IC, since /C is their outline. A text box has its
    // background in /C, which is why `set_comment_properties` must not put the text colour there.
    const std::string_view key = subtype == "FreeText" ? "C" : "IC";
    if (fill) {
        cos::dict_set(changed, key, cos::Object(colour_array(*fill)));
    } else {
        cos::dict_remove(changed, key);
    }
    if (auto stored = store(document, ids->annot, std::move(changed), context); !stored) {
        return stored;
    }
    return regenerate_or_restore(document, ids->annot, previous);
}

// The top edge and the left edge stay where they are and the bottom edge moves. For a callout the
// result is the text part alone, not the whole /Rect.
std::optional<std::array<double, 4>> fit_text_box_rect(const cos::Dictionary& annot,
                                                       std::string_view text) {
    const std::vector<double> rect = numbers_of(annot, "Rect");
    const cos::Object* rect_entry = cos::dict_get(annot, "Rect");
    // The array's own size is compared as well, because `numbers_of` skips other elements: [0 0 /X
    // 9 9] yields four numbers with shifted meanings.
    if (rect.size() != 4 || !rect_entry || !rect_entry->as_array() ||
        rect_entry->as_array()->size() != 4 ||
        !std::all_of(rect.begin(), rect.end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    double x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    const auto w = border_width(annot);
    // Space taken by border and padding on two opposite sides together: a border 3 wide gives (3 +
    // 2) * 2 = 10. The 6 without /BS equals a border of 1.
    const double d = w ? (*w + 2) * 2 : 6;
    // A callout's /Rect also encloses its pointer line, and /RD holds the insets from it to the
    // text part. Without four insets of at least 0 the text part is unknown, so there is no fit.
    // The comparison also rejects NaN.
    if (cos::dict_contains(annot, "CL")) {
        const std::vector<double> rd = numbers_of(annot, "RD");
        const cos::Object* rd_entry = cos::dict_get(annot, "RD");
        if (rd.size() != 4 || !rd_entry->as_array() || rd_entry->as_array()->size() != 4 ||
            !std::all_of(rd.begin(), rd.end(), [](double v) { return v >= 0; })) {
            return std::nullopt;
        }
        x1 += rd[0], y1 += rd[1], x2 -= rd[2], y2 -= rd[3];
    }
    const double size = read_default_appearance(annot).size;
    double width = x2 - x1;
    // An empty or reversed rectangle has no width to wrap at, so the width comes from the longest
    // unwrapped line.
    if (!std::isfinite(width) || width < 1) {
        double widest = 0;
        std::size_t start = 0;
        // With `<=` an empty text still makes one pass, and a text ending in a line break has its
        // last empty line visited. The final `end + 1` passes the size and ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Text with CR LF breaks leaves a CR at the end of each piece, which must not count as
            // width.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            widest = std::max(widest, fonts::helvetica_text_width(line, size));
            start = end + 1;
        }
        // A widest line of 20 with d = 6 gives 30, raised to 40; very long lines stop at 300 and
        // wrap instead.
        width = std::clamp(widest + d + 4, 40.0, 300.0);
    }
    // At least one line is counted, so an empty text box keeps the height of a line. The lower
    // bound of 1 keeps the wrap width positive when the padding exceeds the box.
    const std::size_t lines = std::max<std::size_t>(
        fonts::wrap_text_helvetica(text, size, std::max(width - d, 1.0)).size(), 1);
    // Min and max put reversed corners in order. Each line takes 1.2 times the font size: two
    // lines at 20 pt under a top of 100 with d = 6 give a bottom of 100 - 6 - 48 - 2 = 44.
    const double left = std::min(x1, x2), top = std::max(y1, y2);
    return std::array<double, 4>{left, top - d - 1.2 * size * double(lines) - 2, left + width, top};
}

AnnotResult<void> set_comment_font_size(cos::Document& document, std::size_t page,
                                        std::size_t index, double size,
                                        const EditContext& context) {
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    // Read with its indirect entries in place, so that a restyle keeps them.
    const cos::Dictionary previous =
        resolved_entries(document, annotation_dictionary(document, ids->annot));
    if (subtype_text(previous) != "FreeText") {
        return std::unexpected(
            refused("only text boxes, typewriter text and callouts have a font size"));
    }
    // NaN fails both comparisons, so it needs the separate finite test.
    if (!std::isfinite(size) || size < 1 || size > 400) {
        return std::unexpected(refused("font size must be 1\u2013400 pt"));
    }
    if (auto checked = check_comment_redrawable(document, previous); !checked) return checked;
    cos::Dictionary changed = previous;
    // Only the size changes; the text colour is carried over from the old /DA.
    cos::dict_set(changed, "DA",
                  cos::Object::string(text_box_da(read_default_appearance(previous).colour, size)));
    write_text_box_rich_text(changed);
    const std::string text = dict_text(document, previous, "Contents").value_or("");
    // Must get `changed`, not `previous`, because the fit reads the font size from /DA.
    auto fitted = fit_text_box_rect(changed, text);
    if (auto stored = store(document, ids->annot, changed, context); !stored) return stored;
    AnnotResult<void> drawn;
    if (fitted) {
        const std::vector<double> rect = numbers_of(previous, "Rect");
        // A plain text box never loses height here: the lower of the old and the fitted bottom
        // wins. Callouts are left out because the bottom of their /Rect may belong to the pointer
        // line.
        if (!cos::dict_contains(changed, "CL") && rect.size() >= 4) {
            (*fitted)[1] = std::min((*fitted)[1], std::min(rect[1], rect[3]));
        }
        drawn = set_comment_rect(document, ids->annot, {(*fitted)[0], (*fitted)[1]},
                                 {(*fitted)[2], (*fitted)[3]}, context, false);
    } else {
        // With nothing to fit, the comment is redrawn in the rectangle it has.
        drawn = regenerate_comment_appearance(document, ids->annot);
    }
    // Both drawing paths run after the store, so a failure of either puts the old dictionary back
    // before the error is returned.
    if (!drawn) cos::set_object(document, ids->annot.number, ids->annot.generation, previous);
    return drawn;
}

}  // namespace ts::annot
