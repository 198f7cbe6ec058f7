/*
 * Turns a reading mode's name, colours and flags into ReadingParams, and applies those to one
 * paint colour at a time. parse_reading_mode looks named modes up in a table and sends custom
 * colours through parse_hex_colour; reading_recolour then blends each channel between text and
 * background by the colour's luminance. Nothing is kept between calls, and bad input comes back as
 * a message.
 */
#include "render/reading_mode.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/hex.hpp"

namespace ts::render {

namespace {

struct NamedMode {
    std::string_view name;
    Rgb text;
    Rgb background;
};

// Matched exactly, case included. The error text in parse_reading_mode spells these names out
// again, so a mode added here belongs there too.
constexpr NamedMode kNamedModes[] = {
    {"black-on-white", {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}},
    {"white-on-black", {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}},
    {"yellow-on-black", {0xFF, 0xFF, 0x00}, {0x00, 0x00, 0x00}},
    {"green-on-black", {0x00, 0xFF, 0x00}, {0x00, 0x00, 0x00}},
};

// Luminance 0 gives `text`, 1 gives `background`. The clamp comes before the cast because
// converting an out-of-range float to a byte is undefined.
std::uint8_t mix_channel(std::uint8_t background, std::uint8_t text, float luminance) {
    const float v =
        static_cast<float>(background) * luminance + static_cast<float>(text) * (1.0f - luminance);
    return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
}

}  // namespace

std::expected<Rgb, std::string> parse_hex_colour(std::string_view name, std::string_view value) {
    const auto invalid = [&] {
        return std::unexpected(fmt::format(
            "invalid {} colour {}; expected #rrggbb (six hex digits, e.g. #00ff00)", name, value));
    };
    // The length is settled first, so the indexing below stays in bounds.
    if (value.size() != 7 || value[0] != '#') return invalid();
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = base::hex_value(value[1 + 2 * i]);
        const int lo = base::hex_value(value[2 + 2 * i]);
        if (hi < 0 || lo < 0) return invalid();
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgb{bytes[0], bytes[1], bytes[2]};
}

std::expected<std::optional<ReadingParams>, std::string> parse_reading_mode(
    std::string_view mode, std::optional<std::string_view> text,
    std::optional<std::string_view> background, std::optional<bool> only_black,
    std::optional<bool> line_art) {
    // Success holding an empty optional, which is not an error; colours and flags given with it
    // are not looked at.
    if (mode == "off") return std::optional<ReadingParams>{};
    ReadingParams params;
    params.only_black = only_black.value_or(false);
    params.line_art = line_art.value_or(true);
    if (mode == "custom") {
        if (!text && !background)
            return std::unexpected(std::string("custom needs text and background as #rrggbb"));
        if (!text) return std::unexpected(std::string("custom needs text as #rrggbb"));
        if (!background) return std::unexpected(std::string("custom needs background as #rrggbb"));
        auto text_colour = parse_hex_colour("text", *text);
        if (!text_colour) return std::unexpected(std::move(text_colour.error()));
        auto background_colour = parse_hex_colour("background", *background);
        if (!background_colour) return std::unexpected(std::move(background_colour.error()));
        params.text = *text_colour;
        params.background = *background_colour;
        return params;
    }
    for (const NamedMode& named : kNamedModes) {
        if (mode == named.name) {
            params.text = named.text;
            params.background = named.background;
            return params;
        }
    }
    return std::unexpected(
        fmt::format("unknown mode {}; expected one of: off, black-on-white, white-on-black, "
                    "yellow-on-black, green-on-black, custom",
                    mode));
}

Rgba reading_recolour(const ReadingParams& params, Rgba colour, bool is_text) {
    if (!is_text && !params.line_art) return colour;
    // The weights add up to 1, so white gives 1 and black 0. Pure red gives 0.2126 and keeps its
    // colour under only_black; grey 20 gives about 0.078 and is recoloured.
    const float luminance = (0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b) / 255.0f;
    if (params.only_black && luminance > 0.1f) return colour;
    return Rgba{mix_channel(params.background.r, params.text.r, luminance),
                mix_channel(params.background.g, params.text.g, luminance),
                mix_channel(params.background.b, params.text.b, luminance), colour.a};
}

std::uint8_t colour_channel_byte(float channel) {
    const float v = channel * 255.0f + 0.5f;
    // Negated because every ordered comparison with NaN is false.
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

}  // namespace ts::render
