#pragma once
// Reading mode: pages drawn in a chosen pair of colours, dark colours becoming
// the text colour and light ones the background colour.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "render/colour.hpp"

namespace ts::render {

struct ReadingParams {
    Rgb text;                 // what the darkest colours become
    Rgb background;           // what the lightest colours become; the page background
    bool only_black = false;  // recolour only colours of luminance at most 0.1
    bool line_art = true;     // recolour paths too, not only text
    friend bool operator==(const ReadingParams&, const ReadingParams&) = default;
};

// A mode name ("off", "black-on-white", "white-on-black", "yellow-on-black",
// "green-on-black" or "custom") with its optional colours and flags; "off"
// gives no parameters. The error is the message for the user.
std::expected<std::optional<ReadingParams>, std::string> parse_reading_mode(
    std::string_view mode, std::optional<std::string_view> text,
    std::optional<std::string_view> background, std::optional<bool> only_black,
    std::optional<bool> line_art);

// "#rrggbb" in either case; `name` ("text" or "background") goes into the error.
std::expected<Rgb, std::string> parse_hex_colour(std::string_view name, std::string_view value);

// The colour a fill or stroke is drawn in under reading mode; `is_text` tells a
// glyph paint from any other.
Rgba reading_recolour(const ReadingParams& params, Rgba colour, bool is_text);

// A colour channel of 0..1 as a byte: c·255 + 0.5, clamped and truncated.
std::uint8_t colour_channel_byte(float channel);

}  // namespace ts::render
