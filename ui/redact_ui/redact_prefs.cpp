/*
 * Stores and reads back the look of new redaction marks and builds the edit that adds a mark from
 * it. Reading starts from the defaults and takes over a member only when its value qualifies, so
 * one damaged member leaves the rest intact. Writing puts null in place of numbers that are not
 * finite, which the reader then passes over. The overlay text, the stored preset and the code
 * filter all go through the same preset lookup, so they agree on which codes are valid.
 */
#include "ui/redact_ui/redact_prefs.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

// Indexed by the value of `OverlayFont`, so the order must follow that enum; `font_from_name` has
// to know each name listed here.
constexpr std::array<std::string_view, 3> kStoredFontNames = {"Helv", "TiRo", "Cour"};

// JSON has no form for infinity or NaN. Null is not a number to the reader, so such a field comes
// back as its default.
nlohmann::json stored_number(double value) {
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

nlohmann::json stored_colour(const Rgb01& colour) {
    nlohmann::json out = nlohmann::json::array();
    for (const double c : colour) out.push_back(stored_number(c));
    return out;
}

std::optional<double> number_between(const JsonValue* value, double low, double high) {
    const std::optional<double> number = value ? value->as_double() : std::nullopt;
    // Both bounds are included: for the size, 400 passes and 400.5 does not. The negated form also
    // turns away NaN, for which both comparisons are false.
    if (!number || !(*number >= low && *number <= high)) return std::nullopt;
    return number;
}

// All or nothing: [0, 0, 2] is rejected whole because of its last component, not clamped.
std::optional<Rgb01> stored_rgb(const JsonValue* value) {
    const JsonValue::Array* items = value ? value->as_array() : nullptr;
    if (!items || items->size() != 3) return std::nullopt;
    Rgb01 colour{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto c = number_between(&(*items)[i], 0.0, 1.0);
        if (!c) return std::nullopt;
        colour[i] = *c;
    }
    return colour;
}

// Leaves `out` as it was when the member is missing or not a boolean; a stored 1 does not count as
// true.
void read_flag(const JsonValue& object, std::string_view name, bool& out) {
    const JsonValue* value = find_member(object, name);
    if (const bool* flag = value ? value->as_bool() : nullptr) out = *flag;
}

// The limit counts code points, not bytes, so a cut does not fall inside a UTF-8 sequence. With a
// limit of 1000, 1500 two-byte letters come back as 2000 bytes.
std::string first_chars(const std::string& text, std::size_t limit) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < limit && pos < text.size(); ++count)
        base::next_code_point(text, pos);
    return text.substr(0, pos);
}

// Takes the stored short names and longer spellings alike; an unknown name gives Helvetica.
OverlayFont font_from_name(std::string_view name) {
    if (name == "TiRo" || name == "TimesRoman" || name == "Times-Roman")
        return OverlayFont::TimesRoman;
    if (name == "Cour" || name == "Courier") return OverlayFont::Courier;
    return OverlayFont::Helvetica;
}

std::vector<std::string> stored_codes(const JsonValue* value, const RedactionCodeSet& set) {
    std::vector<std::string> codes;
    const JsonValue::Array* items = value ? value->as_array() : nullptr;
    if (!items) return codes;
    // Walking the preset and not the stored list gives preset order and drops repeated and unknown
    // codes in one pass. "(b)(6)", "(z)(9)", "(b)(1)(A)", "(b)(6)" becomes "(b)(1)(A)", "(b)(6)"
    // under FOIA.
    for (const std::string& code : set.codes) {
        const bool listed = std::any_of(items->begin(), items->end(), [&](const JsonValue& item) {
            const std::string* text = item.as_string();
            return text && *text == code;
        });
        if (listed) codes.push_back(code);
    }
    return codes;
}

}  // namespace

const RedactionCodeSet& redaction_code_set(const RedactPrefs& prefs) {
    const auto sets = redact::builtin_reason_code_sets();
    // An index out of range falls back to the first preset, so there must be at least one built
    // in.
    return sets[prefs.code_set < sets.size() ? prefs.code_set : 0];
}

nlohmann::json write_redact_prefs(const RedactPrefs& prefs) {
    nlohmann::json out = nlohmann::json::object();
    out["fill"] = prefs.fill ? stored_colour(*prefs.fill) : nlohmann::json(nullptr);
    out["use_overlay"] = prefs.use_overlay;
    out["overlay"] = prefs.overlay;
    out["use_code"] = prefs.use_code;
    // Stored by id, not index, so a saved choice does not depend on the order of the presets.
    out["code_set"] = redaction_code_set(prefs).id;
    out["codes"] = prefs.codes;
    const auto font = static_cast<std::size_t>(prefs.font);
    out["font"] = kStoredFontNames[font < kStoredFontNames.size() ? font : 0];
    out["size"] = stored_number(prefs.size);
    out["color"] = stored_colour(prefs.color);
    // Capped at `Right` (2), the highest value the reader accepts.
    out["align"] = static_cast<std::uint64_t>(std::min<std::uint8_t>(
        static_cast<std::uint8_t>(prefs.align), static_cast<std::uint8_t>(OverlayAlign::Right)));
    out["repeat"] = prefs.repeat;
    out["outline"] = stored_colour(prefs.outline);
    out["hover_fill"] = stored_colour(prefs.hover_fill);
    out["opacity"] = stored_number(prefs.opacity);
    return out;
}

std::optional<RedactPrefs> read_redact_prefs(const JsonValue& object) {
    if (!object.as_object()) return std::nullopt;
    RedactPrefs prefs;
    if (const JsonValue* fill = find_member(object, "fill")) {
        // Null is a real choice here, a mark without fill, whereas a malformed colour keeps the
        // default black.
        if (fill->is_null()) {
            prefs.fill.reset();
        } else if (const auto colour = stored_rgb(fill)) {
            prefs.fill = colour;
        }
    }
    read_flag(object, "use_overlay", prefs.use_overlay);
    if (const JsonValue* overlay = find_member(object, "overlay")) {
        if (const std::string* text = overlay->as_string())
            prefs.overlay = first_chars(*text, kOverlayMaxChars);
    }
    read_flag(object, "use_code", prefs.use_code);
    if (const JsonValue* set = find_member(object, "code_set")) {
        const std::string* id = set->as_string();
        const auto sets = redact::builtin_reason_code_sets();
        for (std::size_t i = 0; id && i < sets.size(); ++i)
            if (sets[i].id == *id) prefs.code_set = i;
    }
    // Has to follow the reading of "code_set", since the codes are filtered against the preset
    // chosen there.
    prefs.codes = stored_codes(find_member(object, "codes"), redaction_code_set(prefs));
    if (const JsonValue* font = find_member(object, "font")) {
        if (const std::string* name = font->as_string()) prefs.font = font_from_name(*name);
    }
    if (const auto size = number_between(find_member(object, "size"), 0.0, 400.0))
        prefs.size = *size;
    if (const auto colour = stored_rgb(find_member(object, "color"))) prefs.color = *colour;
    if (const JsonValue* align = find_member(object, "align")) {
        const std::optional<std::uint64_t> value = align->as_unsigned();
        if (value && *value <= 2) prefs.align = static_cast<OverlayAlign>(*value);
    }
    read_flag(object, "repeat", prefs.repeat);
    if (const auto colour = stored_rgb(find_member(object, "outline"))) prefs.outline = *colour;
    if (const auto colour = stored_rgb(find_member(object, "hover_fill")))
        prefs.hover_fill = *colour;
    if (const auto opacity = number_between(find_member(object, "opacity"), 0.0, 1.0))
        prefs.opacity = *opacity;
    return prefs;
}

std::string mark_overlay_text(const RedactPrefs& prefs) {
    if (!prefs.use_overlay) return {};
    // Codes and custom text exclude each other: with codes on, the custom text is ignored even if
    // no code is chosen.
    if (!prefs.use_code) return prefs.overlay;
    const RedactionCodeSet& set = redaction_code_set(prefs);
    if (set.codes.empty()) return {};
    return redact::join_reason_codes(set, prefs.codes).value_or(std::string());
}

engine::DocumentEdit redaction_overlay_text(const RedactPrefs& prefs, std::uint64_t page,
                                            std::vector<annot::Quad> quads,
                                            std::string_view author) {
    annot::kinds::RedactionMark area;
    area.quads = std::move(quads);
    area.overlay_text = mark_overlay_text(prefs);
    area.font_size = prefs.size;
    area.text_colour = prefs.color;
    area.alignment = static_cast<std::uint8_t>(prefs.align);
    // Converted by number, so both font enums must list their fonts in the same order.
    area.font = static_cast<annot::OverlayFont>(prefs.font);
    area.repeat = prefs.repeat;
    annot::NewComment mark;
    mark.fill = prefs.fill;
    mark.colour = prefs.outline;
    // The finite check comes first because clamping NaN would return NaN. An opacity of 3 becomes
    // 1, and one that is not finite also counts as fully opaque.
    mark.opacity = std::isfinite(prefs.opacity) ? std::clamp(prefs.opacity, 0.0, 1.0) : 1.0;
    mark.width = 1.0;
    mark.author = std::string(author);
    mark.page = page;
    mark.kind = std::move(area);
    return engine::edits::AddComment{std::move(mark)};
}

std::array<double, 4> redact_hover_colour(const RedactPrefs& prefs) {
    // The same rule as for the mark itself, so the hover shows the opacity the mark is given.
    const double alpha = std::isfinite(prefs.opacity) ? std::clamp(prefs.opacity, 0.0, 1.0) : 1.0;
    return {prefs.hover_fill[0], prefs.hover_fill[1], prefs.hover_fill[2], alpha};
}

}  // namespace ts::ui
