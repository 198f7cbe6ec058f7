/*
 * Turns parsed JSON values into the settings' held types, and a few held values back into JSON or
 * stored names. Each parser returns nullopt for a value of the wrong shape, so one bad element
 * refuses the whole value and no partial result escapes. The enumeration parsers share one lookup
 * that yields a position in a name table, and the name functions index the same tables, so
 * reordering a table changes what a held number means.
 */
#include "ui/settings/json_elements.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ts::ui {

// The result is a position in `names`: with kDefaultModeNames, both "edit" and {"edit": null} give
// 2. The comparison is exact, so "Edit" gives nullopt.
std::optional<std::uint8_t> parse_enum_value(const JsonValue& value,
                                             std::span<const std::string_view> names) {
    const std::string* name = value.as_string();
    // Two members refuse the value even if both have the same name, since the object keeps
    // duplicates separately.
    if (const auto* members = value.as_object();
        members && members->size() == 1 && members->front().value.is_null()) {
        name = &members->front().name;
    }
    if (!name) return std::nullopt;
    const auto it = std::find(names.begin(), names.end(), *name);
    if (it == names.end()) return std::nullopt;
    return static_cast<std::uint8_t>(it - names.begin());
}

std::optional<std::uint8_t> parse_theme_value(const JsonValue& value) {
    return parse_enum_value(value, kThemeNames);
}
std::optional<std::uint8_t> parse_scroll_speed_value(const JsonValue& value) {
    return parse_enum_value(value, kScrollSpeedNames);
}
std::optional<std::uint8_t> parse_animation_effects_value(const JsonValue& value) {
    return parse_enum_value(value, kAnimationEffectsNames);
}
std::optional<std::uint8_t> parse_units_value(const JsonValue& value) {
    return parse_enum_value(value, kUnitNames);
}
std::optional<std::uint8_t> parse_side_panel_value(const JsonValue& value) {
    return parse_enum_value(value, kSidePanelNames);
}
std::optional<WorkspaceMode> parse_default_mode_value(const JsonValue& value) {
    const auto index = parse_enum_value(value, kDefaultModeNames);
    if (!index) return std::nullopt;
    // The cast holds only while WorkspaceMode's numbers follow the order of kDefaultModeNames.
    return static_cast<WorkspaceMode>(*index);
}

std::optional<Rgb01> parse_rgb_triple(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items || items->size() != 3) return std::nullopt;
    Rgb01 colour{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> component = (*items)[i].as_double();
        // Checked before the clamp, because std::clamp would hand a NaN through unchanged.
        if (!component || !std::isfinite(*component)) return std::nullopt;
        colour[i] = std::clamp(*component, 0.0, 1.0);
    }
    return colour;
}

// An empty outer array or an empty stroke is accepted; a point needs exactly two numbers.
std::optional<Strokes> parse_fixed_number_array(const JsonValue& value) {
    const auto* strokes = value.as_array();
    if (!strokes) return std::nullopt;
    Strokes out;
    out.reserve(strokes->size());
    for (const JsonValue& stroke : *strokes) {
        const auto* points = stroke.as_array();
        if (!points) return std::nullopt;
        auto& out_stroke = out.emplace_back();
        out_stroke.reserve(points->size());
        for (const JsonValue& point : *points) {
            const auto* xy = point.as_array();
            if (!xy || xy->size() != 2) return std::nullopt;
            const auto x = (*xy)[0].as_double();
            const auto y = (*xy)[1].as_double();
            if (!x || !y) return std::nullopt;
            out_stroke.push_back({static_cast<float>(*x), static_cast<float>(*y)});
        }
    }
    return out;
}

std::optional<std::vector<bool>> parse_rect_array(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::nullopt;
    std::vector<bool> out;
    for (const JsonValue& item : *items) {
        const bool* flag = item.as_bool();
        if (!flag) return std::nullopt;
        out.push_back(*flag);
    }
    return out;
}

nlohmann::json json_string_list(const std::vector<std::string>& list) {
    // Starts as an array so that an empty list is written as [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& item : list) out.push_back(item);
    return out;
}

std::string_view theme_value_name(std::uint8_t theme) { return enum_name(kThemeNames, theme); }

// A mode outside the table gives "all", the first name.
std::string_view default_mode_name(WorkspaceMode mode) {
    return enum_name(kDefaultModeNames, static_cast<std::uint8_t>(mode));
}

}  // namespace ts::ui
