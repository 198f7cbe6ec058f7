/*
 * Checks the parsing of reading modes and hex colours, the recolouring by luminance, and the
 * conversion of a float channel to a byte. Most tests walk a table of inputs and expected results,
 * and the parser's error messages are compared word for word, so a change of wording there has to
 * be made here as well. The functions keep no state, so the tests need no fixture and no order.
 */
#include "render/reading_mode.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::render {
namespace {

using Opt = std::optional<std::string_view>;

TEST(ParseReadingMode, NamedModesGiveTheirColoursAndDefaultFlags) {
    struct Case {
        const char* mode;
        Rgb text;
        Rgb background;
    };
    const Case cases[] = {
        {"black-on-white", {0, 0, 0}, {255, 255, 255}},
        {"white-on-black", {255, 255, 255}, {0, 0, 0}},
        {"yellow-on-black", {255, 255, 0}, {0, 0, 0}},
        {"green-on-black", {0, 255, 0}, {0, 0, 0}},
    };
    // "nonsense" would be an error under custom, so a named mode that began to read its colours
    // would fail here.
    for (const Case& c : cases) {
        // Colours given with a named mode are ignored.
        auto parsed = parse_reading_mode(c.mode, "#123456", "nonsense", std::nullopt, std::nullopt);
        ASSERT_TRUE(parsed.has_value()) << c.mode;
        // Two layers are checked: the outer expected says that the mode was understood, the inner
        // optional that it carries parameters.
        ASSERT_TRUE(parsed->has_value()) << c.mode;
        EXPECT_EQ(**parsed, (ReadingParams{c.text, c.background, false, true})) << c.mode;
    }
}

TEST(ParseReadingMode, OffGivesNoParameters) {
    auto parsed = parse_reading_mode("off", std::nullopt, std::nullopt, true, false);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_FALSE(parsed->has_value());
}

// Both flags are the opposite of their defaults (false and true), so a flag that was dropped on
// the way would show. The background mixes upper and lower case digits.
TEST(ParseReadingMode, FlagsApplyToEveryModeWithParameters) {
    auto parsed = parse_reading_mode("custom", "#010203", "#A0b0C0", true, false);
    ASSERT_TRUE(parsed.has_value() && parsed->has_value());
    EXPECT_EQ(**parsed, (ReadingParams{{1, 2, 3}, {0xA0, 0xB0, 0xC0}, true, false}));
}

TEST(ParseReadingMode, Failures) {
    struct Case {
        const char* mode;
        Opt text;
        Opt background;
        const char* message;
    };
    // Names are neither trimmed nor folded in case: " off" is quoted with its space, hence the two
    // spaces in its message. "#00FF0" fails by its length, "#00000g" only at its last digit.
    const Case cases[] = {
        {"Off",
         {},
         {},
         "unknown mode Off; expected one of: off, black-on-white, white-on-black, "
         "yellow-on-black, green-on-black, custom"},
        {" off",
         {},
         {},
         "unknown mode  off; expected one of: off, black-on-white, white-on-black, "
         "yellow-on-black, green-on-black, custom"},
        {"custom", {}, {}, "custom needs text and background as #rrggbb"},
        {"custom", {}, "#000000", "custom needs text as #rrggbb"},
        {"custom", "#000000", {}, "custom needs background as #rrggbb"},
        {"custom", "00FF00", "#000000",
         "invalid text colour 00FF00; expected #rrggbb (six hex digits, e.g. #00ff00)"},
        // The text colour is checked first.
        {"custom", "#00FF0", "#nothex",
         "invalid text colour #00FF0; expected #rrggbb (six hex digits, e.g. #00ff00)"},
        {"custom", "#00FF00", "#00000g",
         "invalid background colour #00000g; expected #rrggbb (six hex digits, e.g. #00ff00)"},
    };
    for (const Case& c : cases) {
        auto parsed = parse_reading_mode(c.mode, c.text, c.background, std::nullopt, std::nullopt);
        ASSERT_FALSE(parsed.has_value()) << c.mode;
        EXPECT_EQ(parsed.error(), c.message);
    }
}

TEST(ParseReadingMode, CustomWithCapitalHexGivesGreenOnBlack) {
    auto parsed = parse_reading_mode("custom", "#00FF00", "#000000", std::nullopt, std::nullopt);
    ASSERT_TRUE(parsed.has_value() && parsed->has_value());
    EXPECT_EQ((*parsed)->text, (Rgb{0, 255, 0}));
    EXPECT_EQ((*parsed)->background, (Rgb{0, 0, 0}));
}

TEST(ParseHexColour, RejectsEverythingButSevenBytes) {
    // The last three are seven bytes long, so the length check lets them through: a trailing space
    // and a plus sign must fail as digits, and "x000000" for want of the '#'.
    for (const char* bad : {"", "#", "#fff", "#0000000", "#00000 ", "#+12345", "x000000"}) {
        EXPECT_FALSE(parse_hex_colour("text", bad).has_value()) << bad;
    }
    EXPECT_EQ(*parse_hex_colour("background", "#fFa009"), (Rgb{0xFF, 0xA0, 0x09}));
}

// The parameters are listed as text, background, only_black, line_art.
TEST(ReadingRecolour, MapsByLuminance) {
    const ReadingParams black_on_white{{0, 0, 0}, {255, 255, 255}, false, true};
    const ReadingParams white_on_black{{255, 255, 255}, {0, 0, 0}, false, true};
    ReadingParams white_on_black_only_black = white_on_black;
    white_on_black_only_black.only_black = true;
    ReadingParams no_line_art = white_on_black;
    no_line_art.line_art = false;

    struct Case {
        const ReadingParams* params;
        Rgba in;
        bool is_text;
        Rgba out;
    };
    // Red has luminance 0.2126, and 255 * 0.2126 = 54.2 gives 54. Grey 20 has 20 / 255 = 0.078,
    // within the only_black limit, and becomes 255 - 20 = 235. The half-transparent white shows
    // that alpha passes through unchanged.
    const Case cases[] = {
        {&black_on_white, {255, 0, 0, 255}, true, {54, 54, 54, 255}},
        {&white_on_black, {0, 0, 0, 255}, true, {255, 255, 255, 255}},
        {&white_on_black, {255, 255, 255, 128}, true, {0, 0, 0, 128}},
        {&white_on_black_only_black, {0, 0, 0, 255}, true, {255, 255, 255, 255}},
        {&white_on_black_only_black, {20, 20, 20, 255}, true, {235, 235, 235, 255}},
        {&white_on_black_only_black, {255, 0, 0, 255}, true, {255, 0, 0, 255}},
        {&no_line_art, {0, 0, 0, 255}, true, {255, 255, 255, 255}},
        {&no_line_art, {0, 0, 0, 255}, false, {0, 0, 0, 255}},
        {&white_on_black, {0, 0, 0, 255}, false, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reading_recolour(*c.params, c.in, c.is_text), c.out)
            << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    }
}

TEST(ColourChannelByte, RoundsHalfUpAndClamps) {
    EXPECT_EQ(colour_channel_byte(0.0f), 0);
    EXPECT_EQ(colour_channel_byte(1.0f), 255);
    // 0.5 * 255 + 0.5 is exactly 128, which truncation leaves alone.
    EXPECT_EQ(colour_channel_byte(0.5f), 128);
    EXPECT_EQ(colour_channel_byte(-3.0f), 0);
    EXPECT_EQ(colour_channel_byte(7.0f), 255);
    EXPECT_EQ(colour_channel_byte(NAN), 0);
}

}  // namespace
}  // namespace ts::render
