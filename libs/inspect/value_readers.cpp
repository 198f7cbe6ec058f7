/*
 * Converts single names, numbers, arrays and texts from a PDF into the value types of the summary,
 * checking their kind, count or form first. The functions keep no state and share only the small
 * helpers at the top. Numbers that are not finite are handled by use: a destination parameter is
 * dropped, while a rectangle takes the other corner's value in place of a NaN.
 */
#include "inspect/value_readers.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "cos/object.hpp"

namespace ts::inspect {

namespace {

// An index past the end, an empty slot, a NaN and an infinity all read as absent, so callers can
// ask for any position without checking the count.
std::optional<float> finite(std::span<const std::optional<float>> parameters, std::size_t i) {
    if (i >= parameters.size() || !parameters[i] || !std::isfinite(*parameters[i]))
        return std::nullopt;
    return parameters[i];
}

// The smaller (or larger) of two values, where a NaN loses to the other.
float smaller(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
// Two NaNs still give NaN. std::min and std::max alone would depend on the argument order, because
// a comparison with NaN is false.
float larger(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }

// Compares directly because std::isdigit is undefined for negative char values, which bytes above
// 127 can be.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when position `at` begins a UTF-8 character (is no continuation byte).
bool begins_character(std::string_view text, std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

// Missing numbers leave fields of Xyz, FitH and FitV empty, but turn a FitR into Other. The FitB
// names share the views of their Fit counterparts, so the result does not tell them apart.
DestinationView destination_view(std::optional<std::string_view> name,
                                 std::span<const std::optional<float>> parameters) {
    if (!name) return {};
    if (*name == "XYZ") {
        std::optional<float> zoom = finite(parameters, 2);
        // In PDF a zoom of 0 means "keep the current zoom", the same as null, so it becomes empty;
        // negative values do too.
        if (zoom && !(*zoom > 0.0f)) zoom.reset();
        return {DestinationView::Xyz{finite(parameters, 0), finite(parameters, 1), zoom}};
    }
    if (*name == "Fit" || *name == "FitB") return {DestinationView::Fit{}};
    if (*name == "FitH" || *name == "FitBH") return {DestinationView::FitH{finite(parameters, 0)}};
    if (*name == "FitV" || *name == "FitBV") return {DestinationView::FitV{finite(parameters, 0)}};
    if (*name == "FitR") {
        std::array<float, 4> v{};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<float> value = finite(parameters, i);
            if (!value) return {};
            v[i] = *value;
        }
        // Plain min and max suffice here, as finite() has removed any NaN. Corners 300 400 100 200
        // become left 100, bottom 200, right 300, top 400.
        return {DestinationView::FitR{std::min(v[0], v[2]), std::min(v[1], v[3]),
                                      std::max(v[0], v[2]), std::max(v[1], v[3])}};
    }
    return {};
}

Rect array_rect(fz_context* ctx, ObjectView object) {
    if (object.kind != ObjectKind::Array || array_length(ctx, object) != 4) return {};
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = real_value(ctx, array_element(ctx, object, i));
    return {smaller(v[0], v[2]), smaller(v[1], v[3]), larger(v[0], v[2]), larger(v[1], v[3])};
}

std::string format_pdf_date(std::string_view text) {
    // Prefixes are stripped from this view only, so the early returns below can still give back
    // the whole text.
    std::string_view rest = text;
    while (rest.starts_with("D:")) rest.remove_prefix(2);
    // Year to minute takes 12 digits, so a shorter date such as "D:2024" stays as it is.
    if (rest.size() < 12) return std::string(text);
    // Digits are checked but not their ranges: month 13 is passed on as written.
    for (std::size_t i = 0; i < 12; ++i) {
        if (!is_digit(rest[i])) return std::string(text);
    }
    // What follows the minutes is dropped, so the cut must not fall inside a character. The size
    // test comes first because a text of exactly 12 digits has no byte at 12.
    if (rest.size() > 12 && !begins_character(rest, 12)) return std::string(text);
    std::string out;
    out.reserve(16);
    out.append(rest.substr(0, 4)).append("-").append(rest.substr(4, 2)).append("-");
    out.append(rest.substr(6, 2)).append(" ").append(rest.substr(8, 2)).append(":");
    out.append(rest.substr(10, 2));
    return out;
}

std::string decode_text_bytes(std::string_view bytes) { return cos::decode_text_string(bytes); }

SourceResult<std::string> object_name_bytes(fz_context* ctx, ObjectView object) {
    if (object.kind != ObjectKind::Name)
        return std::unexpected(
            SourceError::kind_mismatch("Name", std::string(kind_name(object.kind))));
    return std::string(name_bytes(ctx, object));
}

// Matching is exact and case-sensitive. None is not a result of this lookup.
TransitionStyle transition_style(std::string_view name) {
    static constexpr std::pair<std::string_view, TransitionStyle> kStyles[] = {
        {"Split", TransitionStyle::Split},       {"Blinds", TransitionStyle::Blinds},
        {"Box", TransitionStyle::Box},           {"Wipe", TransitionStyle::Wipe},
        {"Dissolve", TransitionStyle::Dissolve}, {"Glitter", TransitionStyle::Glitter},
        {"Fly", TransitionStyle::Fly},           {"Push", TransitionStyle::Push},
        {"Cover", TransitionStyle::Cover},       {"Uncover", TransitionStyle::Uncover},
        {"Fade", TransitionStyle::Fade},
    };
    for (const auto& [text, style] : kStyles) {
        if (name == text) return style;
    }
    // Serves the name "R" itself as well as unknown names.
    return TransitionStyle::R;
}

Quad view_rect_to_quad(const SummaryPage& page, const Rect& rect) {
    // Keeps the divisors below above zero. NaN needs its own test, since it would pass the
    // comparison unnoticed.
    const auto at_least = [](float value) {
        return std::isnan(value) || value < 0.001f ? 0.001f : value;
    };
    const float dw = at_least(page.size[0]);
    const float dh = at_least(page.size[1]);
    // Fractions of the displayed page, measured from its left and top edges: x 306 on a page 612
    // wide gives 0.5.
    const float s0 = rect[0] / dw, t0 = rect[1] / dh, s1 = rect[2] / dw, t1 = rect[3] / dh;
    const auto [bx0, by0, bx1, by1] = page.box;
    const float w = bx1 - bx0;
    const float h = by1 - by0;
    // t grows downwards while user space y grows upwards, hence the subtraction from by1. At 90
    // and 270 the displayed width runs along the box's height, so s sets y and t sets x. With box
    // 0 0 612 792 and rotation 90, the displayed top left (s = 0, t = 0) maps to (0, 0), the box's
    // lower left corner.
    const auto map = [&](float s, float t) -> std::pair<float, float> {
        switch (page.rotation) {
            case 90:
                return {bx0 + t * w, by1 - (1.0f - s) * h};
            case 180:
                return {bx0 + (1.0f - s) * w, by1 - (1.0f - t) * h};
            case 270:
                return {bx0 + (1.0f - t) * w, by1 - s * h};
            default:
                return {bx0 + s * w, by1 - t * h};
        }
    };
    Quad quad{};
    // The order follows the screen, so on a rotated page the first corner need not have the
    // smallest x or the largest y.
    const std::pair<float, float> corners[] = {map(s0, t0), map(s1, t0), map(s0, t1), map(s1, t1)};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[2 * i] = corners[i].first;
        quad[2 * i + 1] = corners[i].second;
    }
    return quad;
}

}  // namespace ts::inspect
