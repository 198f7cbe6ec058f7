/*
 * Carries the redaction preferences as an opaque JSON object, reads the hover colour out of it on
 * demand, and wraps page quadrilaterals in an edit that adds one comment.
 */
#include "ui/standins/redaction.hpp"

#include <nlohmann/json.hpp>

namespace ts::ui {

std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    return RedactPrefs{value};
}

nlohmann::json write_redact_prefs(const RedactPrefs& prefs) {
    return prefs.stored ? to_nlohmann(*prefs.stored) : nlohmann::json::object();
}

namespace {

// Takes a null pointer, so a failed member lookup can be passed straight in.
std::optional<double> unit_number(const JsonValue* value) {
    const auto number = value ? value->as_double() : std::nullopt;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!number || !(*number >= 0.0 && *number <= 1.0)) return std::nullopt;
    return number;
}

}  // namespace

std::array<double, 4> redact_hover_colour(const RedactPrefs& prefs) {
    std::array<double, 4> colour{0.89, 0.13, 0.13, 1.0};
    if (!prefs.stored) return colour;
    const JsonValue* fill = find_member(*prefs.stored, "hover_fill");
    const JsonValue::Array* rgb = fill ? fill->as_array() : nullptr;
    if (rgb && rgb->size() == 3) {
        std::array<double, 3> read{};
        bool valid = true;
        // All or nothing: [0.2, 0.4, 7] fails at the third number and keeps the whole default
        // colour.
        for (std::size_t i = 0; i < 3 && valid; ++i) {
            const auto c = unit_number(&(*rgb)[i]);
            valid = c.has_value();
            if (c) read[i] = *c;
        }
        if (valid) colour = {read[0], read[1], read[2], 1.0};
    }
    // Alpha is read independently, so a bad fill does not discard a good opacity.
    if (const auto opacity = unit_number(find_member(*prefs.stored, "opacity")))
        colour[3] = *opacity;
    return colour;
}

engine::DocumentEdit redaction_marks_edit(std::uint64_t page, std::vector<annot::Quad> quads,
                                          std::string_view author) {
    annot::kinds::RedactionMark area;
    area.quads = std::move(quads);
    annot::NewComment mark;
    mark.author = std::string(author);
    mark.page = page;
    mark.kind = std::move(area);
    return engine::edits::AddComment{std::move(mark)};
}

}  // namespace ts::ui
