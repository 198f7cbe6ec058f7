#pragma once
// Small conversions between held values and JSON values shared by the
// settings reader and writer (and later the docking and automation code).
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"
#include "ui/settings/workspace_modes.hpp"

namespace ts::ui {

// Stored names of the enumerations, in the order of their held numbers.
inline constexpr std::array<std::string_view, 3> kThemeNames = {"System", "Light", "Dark"};
inline constexpr std::array<std::string_view, 3> kScrollSpeedNames = {"slow", "normal", "fast"};
inline constexpr std::array<std::string_view, 3> kAnimationEffectsNames = {"system", "on", "off"};
inline constexpr std::array<std::string_view, 5> kDefaultModeNames = {"all", "read", "edit",
                                                                      "convert", "sign"};
inline constexpr std::array<std::string_view, 4> kUnitNames = {"inches", "millimetres",
                                                               "centimetres", "points"};
inline constexpr std::array<std::string_view, 11> kSidePanelNames = {
    "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
    "Signatures", "Accessibility", "Tags",  "Search", "Compare"};
inline constexpr std::array<std::string_view, 2> kCombineViewNames = {"grid", "list"};

// The index of an exact stored name, given as a string or as an object
// holding the name as its only key with null as its value.
std::optional<std::uint8_t> parse_enum_value(const JsonValue& value,
                                             std::span<const std::string_view> names);

std::optional<std::uint8_t> parse_theme_value(const JsonValue& value);
std::optional<std::uint8_t> parse_scroll_speed_value(const JsonValue& value);
std::optional<std::uint8_t> parse_animation_effects_value(const JsonValue& value);
std::optional<std::uint8_t> parse_units_value(const JsonValue& value);
std::optional<std::uint8_t> parse_side_panel_value(const JsonValue& value);
std::optional<WorkspaceMode> parse_default_mode_value(const JsonValue& value);

// Three finite numbers, each clamped to 0..1.
std::optional<Rgb01> parse_rgb_triple(const JsonValue& value);
// Strokes of [x, y] points as 32-bit floats; finiteness is the caller's.
std::optional<Strokes> parse_fixed_number_array(const JsonValue& value);
// An array of booleans.
std::optional<std::vector<bool>> parse_rect_array(const JsonValue& value);

nlohmann::json json_string_list(const std::vector<std::string>& list);
std::string_view theme_value_name(std::uint8_t theme);
std::string_view default_mode_name(WorkspaceMode mode);

// The name at a held number, the first name for a number out of range.
template <std::size_t N>
std::string_view enum_name(const std::array<std::string_view, N>& names, std::uint8_t value) {
    return value < N ? names[value] : names[0];
}

}  // namespace ts::ui
