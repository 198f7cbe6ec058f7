#pragma once
// Colours as the comment tools keep them (RGB from 0 to 1), their 8-bit
// form, matching, the named swatches and the recent colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/records.hpp"

struct ImGuiContext;

namespace ts::ui {

struct NamedColour {
    std::string_view name;  // untranslated
    Rgb01 colour;
};

inline constexpr std::array<NamedColour, 10> kColourSwatches = {{
    {"Yellow", {1.0, 0.94, 0.0}},
    {"Orange", {1.0, 0.54, 0.0}},
    {"Red", {0.89, 0.13, 0.13}},
    {"Pink", {1.0, 0.37, 0.64}},
    {"Purple", {0.54, 0.25, 0.82}},
    {"Blue", {0.0, 0.47, 0.84}},
    {"Light blue", {0.36, 0.75, 0.98}},
    {"Green", {0.18, 0.62, 0.36}},
    {"Gray", {0.5, 0.5, 0.5}},
    {"Black", {0.0, 0.0, 0.0}},
}};

inline constexpr std::size_t kMaxRecentColours = 5;

// Each channel clamped to 0..1, times 255, rounded (0 when not finite).
std::array<std::uint8_t, 3> colour_bytes(const Rgb01& colour);
// "#" and two upper-case hexadecimal digits per channel of the 8-bit form.
std::string colour_hex(const Rgb01& colour);
// Every channel differs by less than 0.02.
bool colours_match(const Rgb01& a, const Rgb01& b);
bool colour_is_finite(const Rgb01& colour);
Rgb01 clamp_colour(const Rgb01& colour);

// The recent colours of the context, newest first (empty when none yet).
std::vector<Rgb01> recent_custom_colours(ImGuiContext* context);
// Adds a colour in front of the recent list, without duplicates and at
// most five; colours that are not finite or match a swatch are left out.
void remember_custom_colour(ImGuiContext* context, const Rgb01& colour);

}  // namespace ts::ui
