/*
 * Gathers the displayable properties of one annotation into a CommentStyle. read_comment_style
 * finds the annotation by page and index, resolves the references among its entries, and hands
 * that one dictionary to small readers for colour, width, fill, endings and icon. A malformed
 * entry empties or defaults its own field and does not fail the whole read; the result is empty
 * only when no dictionary with a /Subtype name is found. Nothing is written to the document.
 */
#include "annot/comment_style.hpp"

#include <algorithm>
#include <cmath>

#include "annot/appearance.hpp"
#include "annot/appearance_writer.hpp"
#include "annot/comment_builders.hpp"
#include "annot/comment_edit_steps.hpp"
#include "annot/comment_model.hpp"
#include "annot/resolved_entries.hpp"
#include "annot/text_appearance.hpp"
#include "base/utf8.hpp"

namespace ts::annot {
namespace {

// The Integer and Real elements of a direct array under the key.
std::optional<std::vector<double>> direct_numbers(const cos::Dictionary& dict,
                                                  std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    const cos::Array* array = entry ? entry->as_array() : nullptr;
    if (!array) return std::nullopt;
    std::vector<double> out;
    for (const cos::Object& element : *array) {
        // Other elements are dropped, so callers that look at the size count numbers only: [1 /X 0
        // 0] yields three values and passes for RGB.
        if (const auto value = element.as_number()) out.push_back(*value);
    }
    return out;
}

// The count of numbers picks the colour space: four are CMYK, three RGB, one grey. Any other
// count, including an empty array, means no fill. For CMYK, [0 0 0 1] gives k = 1 - 1 = 0 and so
// black.
std::optional<Rgb> fill_colour(const cos::Dictionary& dict, std::string_view key) {
    const auto n = direct_numbers(dict, key);
    if (!n) return std::nullopt;
    Rgb rgb;
    if (n->size() == 4) {
        const double k = 1 - (*n)[3];
        rgb = {(1 - (*n)[0]) * k, (1 - (*n)[1]) * k, (1 - (*n)[2]) * k};
    } else if (n->size() == 3) {
        rgb = {(*n)[0], (*n)[1], (*n)[2]};
    } else if (n->size() == 1) {
        rgb = {(*n)[0], (*n)[0], (*n)[0]};
    } else {
        return std::nullopt;
    }
    // This check has to come before the clamp, which would turn an absurd component such as 1e8
    // into a valid-looking 1. Mild overshoot is kept and clamped: [2 -1 0.5] becomes [1 0 0.5].
    if (!std::all_of(rgb.begin(), rgb.end(), [](double c) { return usable(c); }))
        return std::nullopt;
    for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    return rgb;
}

// Folds "not a name" and "a name that is no known ending" into one empty result, so callers have a
// single failure to test.
std::optional<LineEnding> known_ending(const cos::Object& object) {
    const cos::Name* name = object.as_name();
    if (!name) return std::nullopt;
    const LineEnding ending = parse_line_ending(name->bytes);
    if (ending == LineEnding::Unknown) return std::nullopt;
    return ending;
}

// A missing /LE means plain ends, but a malformed one gives no result at all, so the two cases
// stay distinguishable. Lines and polylines need an array of exactly two known names; one bad name
// discards both.
std::optional<std::vector<LineEnding>> read_line_endings(const cos::Dictionary& dict,
                                                         std::string_view subtype) {
    const cos::Object* le = cos::dict_get(dict, "LE");
    if (subtype == "Line" || subtype == "PolyLine") {
        if (!le) return std::vector{LineEnding::None, LineEnding::None};
        const cos::Array* array = le->as_array();
        if (!array || array->size() != 2) return std::nullopt;
        const auto start = known_ending((*array)[0]), end = known_ending((*array)[1]);
        if (!start || !end) return std::nullopt;
        return std::vector{*start, *end};
    }
    // A text box has an ending only when it has a callout line (/CL), and then /LE is a single
    // name, not an array.
    if (subtype == "FreeText" && cos::dict_contains(dict, "CL")) {
        if (!le) return std::vector{LineEnding::None};
        const auto ending = known_ending(*le);
        if (!ending) return std::nullopt;
        return std::vector{*ending};
    }
    return std::nullopt;
}

// Stroked shapes take /W from /BS and fall back to 1 when either is missing or /W is not a number;
// /Border is not consulted for them. Text boxes differ: without /BS and /Border they have no
// border, hence 0. Other subtypes have no width.
std::optional<double> line_width(const cos::Dictionary& dict, std::string_view subtype) {
    static constexpr std::string_view kStroked[] = {"Ink",    "Line",    "Square",
                                                    "Circle", "Polygon", "PolyLine"};
    if (std::find(std::begin(kStroked), std::end(kStroked), subtype) != std::end(kStroked)) {
        const cos::Object* border = cos::dict_get(dict, "BS");
        const cos::Dictionary* bs = border ? dictionary_of(*border) : nullptr;
        const cos::Object* w = bs ? cos::dict_get(*bs, "W") : nullptr;
        return w && w->as_number() ? *w->as_number() : 1.0;
    }
    if (subtype == "FreeText") {
        if (!cos::dict_contains(dict, "BS") && !cos::dict_contains(dict, "Border")) return 0.0;
        return appearance_border_width(dict);
    }
    return std::nullopt;
}

}  // namespace

std::optional<NoteIcon> parse_note_icon(std::string_view name) {
    // Compares against note_icon_name for the values 0 to 6, so the spelling of the names lives in
    // one place. The bound must follow the number of icons, and kNoNoteIcon (7) is the next value
    // up, so an added icon would collide with it.
    for (std::uint8_t i = 0; i < 7; ++i) {
        if (note_icon_name(static_cast<NoteIcon>(i)) == name) return static_cast<NoteIcon>(i);
    }
    return std::nullopt;
}

NoteIcon note_icon_of(const cos::Dictionary& annot) {
    const cos::Object* entry = cos::dict_get(annot, "Name");
    const cos::Name* name = entry ? entry->as_name() : nullptr;
    if (!name) return NoteIcon::Note;
    return parse_note_icon(base::utf8_lossy(name->bytes)).value_or(NoteIcon::Note);
}

std::optional<CommentStyle> read_comment_style(const cos::Document& document, std::size_t page,
                                               std::size_t index) {
    const auto pages = page_entries(document);
    if (!pages || page >= (*pages)->size()) return std::nullopt;
    const PageAnnots annots = page_annots(document, (**pages)[page].dict);
    if (index >= annots.size()) return std::nullopt;
    const cos::SharedObject element = cos::resolve_object(document, annots[index]);
    const cos::Dictionary* found = dictionary_of(*element);
    if (!found || found->empty()) return std::nullopt;
    // The readers below use plain dict_get and expect direct values. Resolving here is what lets a
    // /C given as a reference to an array be read as a colour.
    const cos::Dictionary dict = resolved_entries(document, *found);
    const cos::Object* subtype_entry = cos::dict_get(dict, "Subtype");
    if (!subtype_entry || !subtype_entry->as_name()) return std::nullopt;

    CommentStyle style;
    style.subtype = subtype_text(dict);
    const bool text_box = style.subtype == "FreeText";
    if (text_box) {
        // A text box takes its colour from the default appearance, that is, the colour of its
        // text. Its /C is the background and is read as the fill further down.
        const DefaultAppearance da = read_default_appearance(dict);
        style.colour = da.colour;
        style.font_size = da.size;
    } else if (const auto c = direct_numbers(dict, "C"); c && c->size() == 3) {
        // Only a three-number /C counts here, and it is stored without clamping, unlike the fill.
        style.colour = Rgb{(*c)[0], (*c)[1], (*c)[2]};
    }
    style.width = line_width(dict, style.subtype);
    const cos::Object* ca = cos::dict_get(dict, "CA");
    // The number is reported as stored, not clamped: a /CA of 1.7 stays 1.7.
    style.opacity = ca && ca->as_number() ? *ca->as_number() : 1.0;
    style.author = dict_text(document, dict, "T").value_or("");
    style.subject = dict_text(document, dict, "Subj").value_or("");
    style.text = dict_text(document, dict, "Contents").value_or("");
    style.modified = dict_text(document, dict, "M");
    if (style.subtype == "Text") style.note_icon = static_cast<std::uint8_t>(note_icon_of(dict));
    // Tries to build an appearance from the entries and keeps only whether that worked.
    style.can_restyle = build_appearance(dict).has_value();
    const cos::Object* flags = cos::dict_get(dict, "F");
    const auto value =
        flags ? cos::object_to_int(*cos::resolve_object(document, *flags)) : std::nullopt;
    // A missing or non-integer /F counts as 0, so the comment reads as unlocked.
    style.locked = (value.value_or(0) & kFlagLocked) != 0;
    style.takes_fill = text_box || style.subtype == "Polygon" || style.subtype == "Square" ||
                       style.subtype == "Circle";
    style.fill = fill_colour(dict, text_box ? "C" : "IC");
    style.line_endings = read_line_endings(dict, style.subtype);
    return style;
}

}  // namespace ts::annot
