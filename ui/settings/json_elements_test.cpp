/*
 * Checks the JSON element conversions and the Base64 codec against literal texts, with accepted
 * and refused inputs side by side. The JSON cases go through the real tree reader first, so they
 * also depend on parse_json_tree accepting each text. The loops stream the text into the failure
 * message to show which case failed.
 */
#include "ui/settings/json_elements.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/settings/base64.hpp"

namespace ts::ui {
namespace {

// A text that does not parse is recorded as a failure and yields a null value, so the caller goes
// on without dereferencing an empty result.
JsonValue json(std::string_view text) {
    auto tree = parse_json_tree(text);
    EXPECT_TRUE(tree) << text;
    return tree ? std::move(*tree) : JsonValue{};
}

TEST(JsonElements, RgbTriple) {
    EXPECT_EQ(parse_rgb_triple(json("[1.5, -2, 0.25]")), (Rgb01{1.0, 0.0, 0.25}));
    for (std::string_view text : {"[1, 0]", "[1, 0, \"x\"]", "[1, 0, 0, 0]", "{}", "null"}) {
        EXPECT_FALSE(parse_rgb_triple(json(text))) << text;
    }
}

TEST(JsonElements, StrokesAndBooleanLists) {
    const auto strokes = parse_fixed_number_array(json("[[[0, 0], [10, 5]], []]"));
    ASSERT_TRUE(strokes);
    ASSERT_EQ(strokes->size(), 2u);
    EXPECT_EQ((*strokes)[0][1], (std::array<float, 2>{10.0f, 5.0f}));
    EXPECT_TRUE((*strokes)[1].empty());
    EXPECT_TRUE(parse_fixed_number_array(json("[]")));
    // In turn: a point of three numbers, a point of one, a stroke that is no array, a text as
    // coordinate, and an object at the top.
    for (std::string_view text : {"[[[0, 0, 0]]]", "[[[0]]]", "[1]", "[[[0, \"a\"]]]", "{}"}) {
        EXPECT_FALSE(parse_fixed_number_array(json(text))) << text;
    }
    EXPECT_EQ(parse_rect_array(json("[true, false]")), (std::vector<bool>{true, false}));
    EXPECT_FALSE(parse_rect_array(json("[true, 1]")));
}

TEST(JsonElements, Names) {
    EXPECT_EQ(parse_default_mode_value(json("\"sign\"")), WorkspaceMode::Sign);
    EXPECT_EQ(parse_default_mode_value(json("{\"edit\": null}")), WorkspaceMode::Edit);
    for (std::string_view text :
         {"\"Sign\"", "{\"edit\": 1}", "{\"edit\": null, \"all\": null}", "3", "null"}) {
        EXPECT_FALSE(parse_default_mode_value(json(text))) << text;
    }
    EXPECT_EQ(parse_theme_value(json("\"Dark\"")), 2);
    EXPECT_FALSE(parse_theme_value(json("\"dark\"")));
    EXPECT_EQ(parse_side_panel_value(json("\"Compare\"")), 10);
    EXPECT_EQ(theme_value_name(0), "System");
    EXPECT_EQ(default_mode_name(WorkspaceMode::Convert), "convert");
    EXPECT_EQ(json_string_list({"a", "b"}).dump(), R"(["a","b"])");
}

TEST(Base64, RoundTripAndStrictness) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 250, 251, 252, 253};
    // Lengths 0 to 7 cover every remainder modulo 3, hence no padding, one "=" and two "=".
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::span<const std::uint8_t> part(bytes.data(), n);
        const std::string text = base64_encode(part);
        EXPECT_EQ(text.size() % 4, 0u);
        const auto back = base64_decode(text, 100);
        ASSERT_TRUE(back) << text;
        EXPECT_TRUE(std::equal(back->begin(), back->end(), part.begin(), part.end()));
    }
    EXPECT_EQ(base64_encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    // TWF= differs from TWE= only in bits that the padding leaves unused; accepting it would give
    // two texts for the same bytes.
    for (std::string_view bad : {"TWE", "TW=E", "TWF=", "T===", "====", "TWE=TWE=", "TW E"}) {
        EXPECT_FALSE(base64_decode(bad, 100)) << bad;
    }
    EXPECT_TRUE(base64_decode("TWE=", 2));
    EXPECT_FALSE(base64_decode("TWE=", 1)) << "two bytes refused at a limit of one";
}

}  // namespace
}  // namespace ts::ui
