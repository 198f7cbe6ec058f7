/*
 * Reads a form widget's /MK, /BS, /AP, /DA and /TI entries and turns them into content-stream text
 * and geometry for its appearance. Indirect entries go through entry_dictionary or a resolve call
 * first, then small readers such as border_stroke_width and mk_color_operator reduce them to plain
 * values, with a default where an entry is missing or malformed. The border drawing and the
 * list-box layout share these readers, so the inset of the rows follows the border that is drawn.
 * No state is kept between calls; what the functions share is the document and dictionaries passed
 * in.
 */
#include "forms/appearance_basics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/number_text.hpp"
#include "forms/js_literal.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// A dictionary entry of a widget (/MK, /BS) read in place, not copied: it
// lies in the widget, or in `owner` when the entry refers to an object.
struct EntryDictionary {
    // Keeps an indirect object alive while dict points into it; it stays empty for a direct entry,
    // whose lifetime is that of the widget.
    cos::SharedObject owner;
    const cos::Dictionary* dict = nullptr;

    explicit operator bool() const { return dict != nullptr; }
    const cos::Dictionary& operator*() const { return *dict; }
};

// Yields an empty EntryDictionary when the key is absent. For a direct entry the result points
// into the widget, so the widget must outlive it; for a reference the result itself holds the
// object.
EntryDictionary entry_dictionary(const cos::Document& document, const cos::Dictionary& widget,
                                 std::string_view key) {
    const cos::Object* value = cos::dict_get(widget, key);
    if (!value) return {};
    EntryDictionary entry;
    if (value->as_ref()) {
        entry.owner = cos::resolve_object(document, *value);
        value = entry.owner.get();
    }
    entry.dict = dictionary_of(*value);
    return entry;
}

// The resolved /MK dictionary of a widget, when there is one.
EntryDictionary mk_of(const cos::Document& document, const cos::Dictionary& widget) {
    return entry_dictionary(document, widget, "MK");
}

bool is_number_token(std::string_view token) {
    // A decimal number as written in content: sign, digits, point.
    auto value = parse_decimal(token);
    return value && std::isfinite(*value);
}

// /BS /W: a number (negative as 0), 1 when absent.
double border_stroke_width(const EntryDictionary& bs) {
    // A missing /BS, a missing /W and a /W that is not a number all give 1, so a widget with a
    // border colour alone still gets a thin border.
    if (!bs) return 1.0;
    const cos::Object* w = cos::dict_get(*bs, "W");
    const auto width = w ? w->as_number() : std::nullopt;
    if (!width) return 1.0;
    return std::max(*width, 0.0);
}

EntryDictionary bs_of(const cos::Document& document, const cos::Dictionary& widget) {
    return entry_dictionary(document, widget, "BS");
}

std::optional<std::string_view> border_style(const EntryDictionary& bs) {
    if (!bs) return std::nullopt;
    return cos::dict_get_name(*bs, "S");
}

// Adds without wrapping round: a sum past SIZE_MAX stays at SIZE_MAX. With saturating_sub, which
// stops at 0, it lets list_box_top_index compare extreme row numbers without a wrapped result
// looking small.
std::size_t saturating_add(std::size_t a, std::size_t b) {
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}
std::size_t saturating_sub(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }

}  // namespace

std::string format_pdf_number(double value) { return content::format_content_number(value); }

// Whole and fractional reals are limited separately, then integers and reals share one reduction
// to 0..359. Anything that is not a multiple of 90 after rounding becomes 0.
std::uint32_t rotation_from_object(const cos::Object& value) {
    std::int64_t degrees = 0;
    if (const std::int64_t* i = value.as_int()) {
        degrees = *i;
    } else if (const double* r = value.as_real()) {
        if (!std::isfinite(*r)) return 0;
        if (std::trunc(*r) == *r) {
            // Converting a double outside the int64 range is undefined behaviour, so larger values
            // are turned away before the cast; 9.2e18 lies just under the int64 maximum.
            if (std::fabs(*r) > 9.2e18) return 0;
            degrees = static_cast<std::int64_t>(*r);
        } else {
            if (std::fabs(*r) > 1'000'000.0) return 0;
            // Rounds halves away from zero: 90.4 becomes 90 and -89.5 becomes -90, which reduces
            // to 270.
            degrees = static_cast<std::int64_t>(std::round(*r));
        }
    } else {
        return 0;
    }
    // The remainder of a negative number is negative in C++, so 360 is added and the remainder
    // taken again: -90 gives -90, then 270. Taking the remainder first keeps the addition from
    // overflowing, even for the smallest int64.
    const std::int64_t reduced = ((degrees % 360) + 360) % 360;
    if (reduced % 90 != 0) return 0;
    return static_cast<std::uint32_t>(reduced);
}

std::uint32_t widget_rotation(const cos::Document& document, const cos::Dictionary& widget) {
    const auto mk = mk_of(document, widget);
    // The presence of /R decides, not its value: an explicit /R 0 gives 0 even when the existing
    // appearance is turned.
    const cos::Object* r = mk ? cos::dict_get(*mk, "R") : nullptr;
    if (!r) return appearance_turn(document, widget);
    return rotation_from_object(*cos::resolve_object(document, *r));
}

namespace {

// The six finite numbers of /AP /N's /Matrix (the first state's stream for a
// dictionary of states), or none.
std::optional<std::array<double, 6>> appearance_matrix(const cos::Document& document,
                                                       const cos::Dictionary& widget) {
    EntryDictionary ap = entry_dictionary(document, widget, "AP");
    if (!ap) return std::nullopt;
    const cos::Object* normal = cos::dict_get(*ap, "N");
    if (!normal) return std::nullopt;
    // Declared outside the lookup because target may point into it; it has to live until the
    // matrix numbers have been copied out.
    cos::SharedObject holder;
    const cos::Object* target = resolved(document, *normal, holder);
    const cos::Stream* stream = target ? target->as_stream() : nullptr;
    // A dictionary of states: the first state that is a stream speaks for all.
    cos::SharedObject state_holder;
    if (const cos::Dictionary* states = target && !stream ? target->as_dict() : nullptr) {
        for (const cos::DictEntry& entry : states->entries) {
            const cos::Object* state = resolved(document, entry.value, state_holder);
            // A state that is not a stream sets stream back to null and the loop goes on. Stopping
            // at the first stream leaves state_holder on that object, so the pointer is still
            // valid after the loop.
            if ((stream = state ? state->as_stream() : nullptr)) break;
        }
    }
    if (!stream) return std::nullopt;
    const cos::Object* matrix = cos::dict_get(stream->dict, "Matrix");
    const cos::Array* items = matrix ? matrix->as_array() : nullptr;
    if (!items || items->size() != 6) return std::nullopt;
    std::array<double, 6> m{};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto n = (*items)[i].as_number();
        // One entry that is not a finite number rejects the whole matrix, so callers can compute
        // with all six values unchecked.
        if (!n || !std::isfinite(*n)) return std::nullopt;
        m[i] = *n;
    }
    return m;
}

}  // namespace

// Divides the four linear entries by the largest magnitude among them, so a uniformly scaled turn
// is recognised too: [0 2 -2 0 0 0] becomes 0 1 -1 0 and gives 90. The offsets in m[4] and m[5]
// play no part.
std::uint32_t appearance_turn(const cos::Document& document, const cos::Dictionary& widget) {
    const auto matrix = appearance_matrix(document, widget);
    if (!matrix) return 0;
    const std::array<double, 6>& m = *matrix;
    const double scale =
        std::max({std::fabs(m[0]), std::fabs(m[1]), std::fabs(m[2]), std::fabs(m[3])});
    // An all-zero linear part has no direction and would lead to a division by zero below.
    if (!(scale > 0)) return 0;
    // Only a clean quarter turn counts; a skew or a small tilt keeps 0.
    auto near = [&](double v, double want) { return std::fabs(v / scale - want) < 1e-3; };
    if (near(m[0], 0) && near(m[3], 0) && near(m[1], 1) && near(m[2], -1)) return 90;
    if (near(m[0], -1) && near(m[3], -1) && near(m[1], 0) && near(m[2], 0)) return 180;
    if (near(m[0], 0) && near(m[3], 0) && near(m[1], -1) && near(m[2], 1)) return 270;
    return 0;
}

// The box is laid out unturned, so a quarter turn swaps its sides, and the matrix offset moves the
// turned box back to start at the origin. For a rectangle 20 wide and 100 high at 90, the box is
// 100 by 20 and its corner (100, 20) maps to (0, 100). The rectangle is expected as left, bottom,
// right, top; reversed or empty sides count as 1.
FormGeometry form_geometry(const std::array<double, 4>& rect, std::uint32_t rotation) {
    const double w = std::max(rect[2] - rect[0], 1.0);
    const double h = std::max(rect[3] - rect[1], 1.0);
    FormGeometry geometry;
    const bool quarter = rotation == 90 || rotation == 270;
    geometry.width = quarter ? h : w;
    geometry.height = quarter ? w : h;
    if (rotation == 90) geometry.matrix = std::array<double, 6>{0, 1, -1, 0, w, 0};
    if (rotation == 180) geometry.matrix = std::array<double, 6>{-1, 0, 0, -1, w, h};
    if (rotation == 270) geometry.matrix = std::array<double, 6>{0, -1, 1, 0, 0, h};
    return geometry;
}

FormGeometry widget_geometry(const cos::Document& document, const cos::Dictionary& widget,
                             const std::array<double, 4>& rect) {
    const FormGeometry turned = form_geometry(rect, widget_rotation(document, widget));
    const EntryDictionary mk = mk_of(document, widget);
    // A turn already found, or any /R in /MK including 0, settles the geometry; the old /Matrix is
    // consulted only after that.
    if (turned.matrix || (mk && cos::dict_contains(*mk, "R"))) return turned;
    // A mirrored or scaled /Matrix that still maps the axes onto the axes
    // (/Matrix [0 1 1 0 0 0]) is kept, so the value is drawn the way round
    // the widget showed it and not clipped to the rectangle's other side.
    const auto m = appearance_matrix(document, widget);
    if (!m) return turned;
    // The comparisons with 0 are exact, so a matrix with even a slight skew is not kept. Requiring
    // the other two entries to be nonzero leaves out matrices that flatten the box.
    const bool straight = (*m)[1] == 0 && (*m)[2] == 0 && (*m)[0] != 0 && (*m)[3] != 0;
    const bool swapped = (*m)[0] == 0 && (*m)[3] == 0 && (*m)[1] != 0 && (*m)[2] != 0;
    if (!straight && !swapped) return turned;
    // The identity adds nothing, so the result without a matrix is returned and no /Matrix gets
    // written for it.
    if (*m == std::array<double, 6>{1, 0, 0, 1, 0, 0}) return turned;
    // The 90 here serves just to swap the sides; the matrix that comes with it is replaced on the
    // next line. A rectangle of 20 by 100 with [0 1 1 0 0 0] thus gets a box of 100 by 20.
    FormGeometry kept = form_geometry(rect, swapped ? 90 : 0);
    kept.matrix = *m;
    return kept;
}

void set_form_geometry(cos::Dictionary& stream_dict, const FormGeometry& geometry) {
    cos::dict_set(
        stream_dict, "BBox",
        cos::Array{cos::Object::real(0), cos::Object::real(0), cos::Object::real(geometry.width),
                   cos::Object::real(geometry.height)});
    // Without a matrix, the /Matrix entry of stream_dict is left as it is.
    if (geometry.matrix) {
        cos::Array matrix;
        for (double v : *geometry.matrix) matrix.push_back(cos::Object::real(v));
        cos::dict_set(stream_dict, "Matrix", std::move(matrix));
    }
}

// Scans the text as operands followed by operators. A later operator replaces what an earlier one
// set, and an operator with too few or unusable operands leaves the colour or font as it was.
DefaultAppearance parse_field_da(std::string_view da) {
    DefaultAppearance result;
    const std::vector<std::string_view> tokens = base::split_white_space(da);
    // Rebuilds the operator from the tokens as written, so a number like .2 keeps its spelling and
    // any run of white space becomes one space.
    auto joined = [&](std::size_t from, std::size_t to, std::string_view op) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            text += tokens[i];
            text += ' ';
        }
        return text + std::string(op);
    };
    auto numbers = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!is_number_token(tokens[i])) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        // The index test keeps i - 2 from wrapping below zero when Tf comes too early.
        if (token == "Tf" && i >= 2) {
            std::string_view font = tokens[i - 2];
            while (font.starts_with('/')) font.remove_prefix(1);
            result.font = std::string(font);
            const auto size = parse_decimal(tokens[i - 1]);
            // A size that is unreadable, zero or negative becomes 0, the automatic size, while the
            // font name is still taken. Sizes above 300 are cut, so 400 gives 300.
            result.size = (size && std::isfinite(*size) && *size > 0) ? std::min(*size, 300.0) : 0;
        } else if (token == "g" && i >= 1 && numbers(i - 1, i)) {
            result.color = joined(i - 1, i, "g");
        } else if (token == "rg" && i >= 3 && numbers(i - 3, i)) {
            result.color = joined(i - 3, i, "rg");
        } else if (token == "k" && i >= 4 && numbers(i - 4, i)) {
            result.color = joined(i - 4, i, "k");
        }
    }
    return result;
}

std::optional<std::string> mk_color_operator(const cos::Document& document,
                                             const cos::Dictionary* mk, std::string_view key) {
    if (!mk) return std::nullopt;
    const cos::Object* value = cos::dict_get(*mk, key);
    if (!value) return std::nullopt;
    cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array) return std::nullopt;
    std::vector<std::string> parts;
    for (const cos::Object& item : *array) {
        // Lets a fifth number in before stopping, so that five or more numbers end in the default
        // case instead of passing as a four-number colour.
        if (parts.size() > 4) break;
        // Items that are not numbers are skipped, not counted: [0 /x 1 (y) 0.5] gives 0 1 0.5 rg.
        if (auto n = cos::resolve_object(document, item)->as_number()) {
            parts.push_back(format_pdf_number(*n));
        }
    }
    switch (parts.size()) {
        case 1:
            return fmt::format("{} g", parts[0]);
        case 3:
            return fmt::format("{} {} {} rg", parts[0], parts[1], parts[2]);
        case 4:
            return fmt::format("{} {} {} {} k", parts[0], parts[1], parts[2], parts[3]);
        default:
            return std::nullopt;
    }
}

// Splits at the last space, so everything before the operator is carried over unchanged. An
// operator without operands has no space and gives black.
std::string stroke_color_operator(std::string_view fill) {
    const std::size_t space = fill.rfind(' ');
    if (space == std::string_view::npos) return "0 G";
    const std::string_view op = fill.substr(space + 1);
    const std::string_view operands = fill.substr(0, space);
    if (op == "g") return fmt::format("{} G", operands);
    if (op == "rg") return fmt::format("{} RG", operands);
    if (op == "k") return fmt::format("{} K", operands);
    return "0 G";
}

// Writes the background first so the border lies on top of it. The returned width is the room the
// border takes on each side: 0 when none is drawn, twice the stroke width for the styles B and I,
// otherwise the stroke width. No q or Q is written, so the colours and line width stay in force
// for content appended afterwards.
BorderDrawing build_border_background(const cos::Document& document, const cos::Dictionary& widget,
                                      double width, double height) {
    BorderDrawing drawing;
    const auto mk = mk_of(document, widget);
    const cos::Dictionary* mk_dict = mk ? &*mk : nullptr;
    auto n = [](double v) { return format_pdf_number(v); };
    if (auto background = mk_color_operator(document, mk_dict, "BG")) {
        drawing.content += fmt::format("{}\n0 0 {} {} re f\n", *background, n(width), n(height));
    }
    const auto bs = bs_of(document, widget);
    const double s = border_stroke_width(bs);
    const auto border = mk_color_operator(document, mk_dict, "BC");
    // Written as a negated comparison so that a NaN width also counts as no border.
    if (!border || !(s > 0)) return drawing;
    const std::string stroke = stroke_color_operator(*border);
    std::string_view style = "S";
    // A style name that is not exactly one character long is ignored and the solid border stays.
    if (auto name = border_style(bs); name && name->size() == 1) style = *name;
    if (style == "U") {
        // A stroke is centred on its path, so the line sits at half its width: with a width of 3
        // it runs at 1.5 and covers 0 to 3.
        drawing.content +=
            fmt::format("{}\n{} w\n0 {} m {} {} l S\n", stroke, n(s), n(s / 2), n(width), n(s / 2));
        drawing.width = s;
        return drawing;
    }
    const std::string dash = style == "D" ? "[3] 0 d\n" : "";
    // The path is inset by half the stroke so the outer edge meets the box: 100 by 20 with a width
    // of 2 gives 1 1 98 18 re. The closing empty dash array keeps the D pattern from reaching
    // later strokes.
    drawing.content += fmt::format("{}\n{} w\n{}{} {} {} {} re S\n[] 0 d\n", stroke, n(s), dash,
                                   n(s / 2), n(s / 2), n(width - s), n(height - s));
    if (style == "B" || style == "I") {
        const std::string light = style == "B" ? "1 g" : "0.5 g";
        const std::string dark = style == "B" ? "0.5 g" : "0.75 g";
        const double W = width;
        const double H = height;
        // Fills an L-shaped band along the left and top edges, between one and two stroke widths
        // from the box edge. The next polygon does the same for the right and bottom; they meet on
        // slanted corners.
        drawing.content +=
            fmt::format("{}\n{} {} m {} {} l {} {} l {} {} l {} {} l {} {} l f\n", light, n(s),
                        n(s), n(s), n(H - s), n(W - s), n(H - s), n(W - 2 * s), n(H - 2 * s),
                        n(2 * s), n(H - 2 * s), n(2 * s), n(2 * s));
        drawing.content +=
            fmt::format("{}\n{} {} m {} {} l {} {} l {} {} l {} {} l {} {} l f\n", dark, n(W - s),
                        n(H - s), n(W - s), n(s), n(s), n(s), n(2 * s), n(2 * s), n(W - 2 * s),
                        n(2 * s), n(W - 2 * s), n(H - 2 * s));
        drawing.width = 2 * s;
        return drawing;
    }
    drawing.width = s;
    return drawing;
}

ListBoxLayout list_box_layout(const cos::Document& document, std::string_view default_da,
                              const cos::Dictionary* field, const cos::Dictionary& widget) {
    ListBoxLayout layout;
    // Owns the decoded text that default_da views once the widget has its own /DA, so it must live
    // until parse_field_da has run.
    std::string widget_da;
    const cos::Object* da = cos::dict_get(widget, "DA");
    if (da) {
        cos::SharedObject resolved = cos::resolve_object(document, *da);
        if (const cos::PdfString* s = resolved->as_string()) {
            widget_da = cos::decode_text_string(s->bytes);
            default_da = widget_da;
        }
    }
    const DefaultAppearance appearance = parse_field_da(default_da);
    // Automatic size has no number to lay rows out with, so 12 stands in: its rows are 1.15 * 12 =
    // 13.8 high.
    layout.font_size = appearance.size > 0 ? appearance.size : 12.0;
    layout.row_height = 1.15 * layout.font_size;

    auto top_index_of = [&](const cos::Dictionary& dict) -> std::optional<std::int64_t> {
        const cos::Object* ti = cos::dict_get(dict, "TI");
        if (!ti) return std::nullopt;
        return object_integer(document, *ti);
    };
    std::optional<std::int64_t> top = top_index_of(widget);
    // The field is asked when the widget has no integral /TI. A negative /TI on the widget does
    // count as found, and becomes 0 below.
    if (!top && field) top = top_index_of(*field);
    layout.top_index = top && *top > 0 ? static_cast<std::uint64_t>(*top) : 0;

    const auto bs = bs_of(document, widget);
    double border = border_stroke_width(bs);
    const auto style = border_style(bs);
    // Mirrors the width build_border_background returns for these styles; the two have to change
    // together or the rows would overlap the bevel.
    if (style && (*style == "I" || *style == "B")) border *= 2;
    const auto mk = mk_of(document, widget);
    // Without a usable border colour nothing is drawn, whatever /BS says, so just the padding of 2
    // remains.
    if (!mk_color_operator(document, mk ? &*mk : nullptr, "BC") || !(border > 0)) border = 0;
    layout.inset = border + 2;
    return layout;
}

// Scrolls no further than needed to show the selection, which may come in any order. The second
// value is the index before the limit of the option count: top 9 with 3 rows and 10 options gives
// (7, 9).
std::pair<std::size_t, std::size_t> list_box_top_index(std::size_t top,
                                                       std::span<const std::size_t> selected,
                                                       std::size_t rows, std::size_t options) {
    rows = std::max<std::size_t>(rows, 1);
    if (!selected.empty()) {
        const auto [first_it, last_it] = std::minmax_element(selected.begin(), selected.end());
        const std::size_t first = *first_it;
        const std::size_t last = *last_it;
        if (first < top || last >= saturating_add(top, rows)) {
            // A selection above the view, or one spread over more rows than fit, puts its first
            // entry at the top: 1 and 8 with 3 rows give 1.
            if (first < top || last - first >= rows) {
                top = first;
            } else {
                // Otherwise the last entry goes on the bottom row: entry 5 with 3 rows gives 5 + 1
                // - 3 = 3.
                top = saturating_sub(saturating_add(last, 1), rows);
            }
        }
    }
    const std::size_t limit = saturating_sub(options, rows);
    return {std::min(top, limit), top};
}

}  // namespace ts::forms
