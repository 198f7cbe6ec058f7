/*
 * Compares two sets of text formatting overrides and checks one before it is applied to a
 * replacement text. The check runs in stages, plain numbers, position, cover colour and then style
 * ranges, and the first stage that fails supplies the message. Both entry points keep no state and
 * change nothing, so they may be called in either order.
 */
#include "edit/text_format.hpp"

#include <algorithm>
#include <cmath>

namespace ts::edit {
namespace {

// Plain == on optionals of floats already compares as floats (NaN != NaN).
bool ranges_eq(const TextStyleRange& a, const TextStyleRange& b) {
    // Two absent overrides are equal, while an absent and a present one differ whatever the value.
    return a.range.start == b.range.start && a.range.end == b.range.end &&
           a.standard_font == b.standard_font && a.font_family == b.font_family &&
           a.font_size == b.font_size && a.color == b.color && a.underline == b.underline &&
           a.char_spacing == b.char_spacing && a.horizontal_scale == b.horizontal_scale;
}

// An absent override passes, since there is no number to check.
bool format_finite_or_absent(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

bool colour_within(const std::optional<Colour>& colour, bool require_unit) {
    if (!colour) return true;
    return std::ranges::all_of(*colour, [&](double c) {
        return std::isfinite(c) && (!require_unit || (c >= 0 && c <= 1));
    });
}

// Offsets count bytes, and the end of the text is a boundary. A byte of the form 10xxxxxx
// continues a character: 0xA9 & 0xC0 is 0x80, so an offset there is refused.
bool on_boundary(std::string_view text, std::size_t offset) {
    if (offset > text.size()) return false;
    if (offset == text.size()) return true;
    return (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// Sorting pointers by start leaves the caller's order alone and lets one remembered end find every
// overlap. Ranges that touch, such as 0-2 and 2-4, are disjoint.
bool ranges_valid(const TextFormat& format, std::string_view text) {
    if (format.style_ranges.size() > kMaxTextStyleRanges) return false;
    std::vector<const TextStyleRange*> ordered;
    ordered.reserve(format.style_ranges.size());
    for (const TextStyleRange& range : format.style_ranges) ordered.push_back(&range);
    std::ranges::stable_sort(ordered, {}, [](const TextStyleRange* r) { return r->range.start; });
    std::size_t previous_end = 0;
    for (const TextStyleRange* range : ordered) {
        const auto [start, end] = range->range;
        if (start >= end || !on_boundary(text, start) || !on_boundary(text, end)) return false;
        if (start < previous_end) return false;
        previous_end = end;
        // The negated test also refuses NaN, for which both comparisons are false.
        if (range->font_size && !(*range->font_size > 0 && *range->font_size <= 14400))
            return false;
        if (!colour_within(range->color, true)) return false;
        if (!format_finite_or_absent(range->char_spacing) || !format_finite_or_absent(range->horizontal_scale)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextFormat clone_text_format(const TextFormat& format) { return format; }

// Style ranges are compared pairwise in stored order, so the same ranges in another order are
// unequal.
bool text_format_eq(const TextFormat& a, const TextFormat& b) {
    return std::ranges::equal(a.style_ranges, b.style_ranges, ranges_eq) &&
           a.font_family == b.font_family && a.standard_font == b.standard_font &&
           a.bold == b.bold && a.font_size == b.font_size && a.color == b.color &&
           a.alignment == b.alignment && a.underline == b.underline &&
           a.line_spacing == b.line_spacing && a.char_spacing == b.char_spacing &&
           a.horizontal_scale == b.horizontal_scale && a.position == b.position &&
           a.width == b.width && a.cover_color == b.cover_color;
}

// The paragraph's own size and colour need only be finite here; the tighter limits apply to style
// ranges and the cover colour.
EditResult<void> check_text_format(const TextFormat& format, std::string_view text) {
    const bool numbers_finite =
        format_finite_or_absent(format.font_size) && format_finite_or_absent(format.line_spacing) &&
        format_finite_or_absent(format.char_spacing) && format_finite_or_absent(format.horizontal_scale) &&
        format_finite_or_absent(format.width) && colour_within(format.color, false);
    if (!numbers_finite) return edit_failure("the paragraph's formatting must use finite numbers");
    if (format.position &&
        !(std::isfinite((*format.position)[0]) && std::isfinite((*format.position)[1]))) {
        return edit_failure("the paragraph's position and width must be finite");
    }
    if (!colour_within(format.cover_color, true)) {
        return edit_failure("the cover colour must be RGB values from 0 to 1");
    }
    if (!ranges_valid(format, text)) {
        return edit_failure(
            "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at most "
            "1024 ranges)");
    }
    return {};
}

}  // namespace ts::edit
