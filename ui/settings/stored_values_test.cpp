// The stored forms of the settings' enumerations and small records: exact
// names, the one-member object form, colours as whole numbers 0 to 255,
// unsigned counts, and the members a record writes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/settings/json_elements.hpp"
#include "ui/settings/saved_records.hpp"

namespace ts::ui {
namespace {

// A text that does not parse is recorded as a failure and replaced by a default value, so the
// remaining rows of a table still run.
JsonValue tree(std::string_view text) {
    auto parsed = parse_json_tree(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JsonValue{};
}

TEST(StoredValues, EnumerationNames) {
    struct Case {
        std::string_view text;
        std::optional<std::uint8_t> theme;
    };
    // The expected 2 is the place of "Dark" after "System" and "Light". The object form counts
    // only with exactly one member whose content is null, and the bare number is refused.
    const Case cases[] = {
        {R"("Dark")", 2},
        {R"({"Dark":null})", 2},
        {R"("dark")", std::nullopt},
        {R"({"Dark":1})", std::nullopt},
        {R"({"Dark":null,"Light":null})", std::nullopt},
        {R"({})", std::nullopt},
        {"2", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_theme_value(tree(c.text)), c.theme) << c.text;
    EXPECT_EQ(parse_side_panel_value(tree(R"("Compare")")), 10);
    EXPECT_EQ(parse_units_value(tree(R"({"points":null})")), 3);
}

// Every name of every stored enumeration, in declared order, both as a
// string and as a one-member object; a name in other letter case is refused.
TEST(StoredValues, EveryEnumerationName) {
    using Reader = std::function<std::optional<std::uint8_t>(const JsonValue&)>;
    // Reduces the graphic to its kind as a number, so that this reader fits the same loop as the
    // others; a refusal becomes an empty optional.
    const auto sign_kind = [](const JsonValue& value) -> std::optional<std::uint8_t> {
        const auto graphic = parse_signature_graphic_value(value);
        if (!graphic) return std::nullopt;
        return static_cast<std::uint8_t>(graphic->kind);
    };
    const auto combine_column = [](const JsonValue& value) {
        return parse_enum_value(value, kCombineColumnNames);
    };
    const std::vector<std::string_view> units(kUnitNames.begin(), kUnitNames.end());
    const std::vector<std::string_view> sides(kSidePanelNames.begin(), kSidePanelNames.end());
    const std::vector<std::string_view> columns(kCombineColumnNames.begin(),
                                                kCombineColumnNames.end());
    // "Image" carries its picture, so only the two plain kinds are names.
    const std::vector<std::string_view> sign_names = {"Name", "FillSign"};
    // The order within each list is part of the test: a name's position must equal the number its
    // reader returns, so "off", the third entry, must read as 2.
    const std::pair<Reader, std::vector<std::string_view>> enumerations[] = {
        {parse_side_panel_value, sides},
        {parse_units_value, units},
        {sign_kind, sign_names},
        {parse_theme_value, {"System", "Light", "Dark"}},
        {combine_column, columns},
        {parse_animation_effects_value, {"system", "on", "off"}},
        {parse_scroll_speed_value, {"slow", "normal", "fast"}},
    };
    for (const auto& [reader, names] : enumerations) {
        for (std::size_t at = 0; at < names.size(); ++at) {
            const std::string name(names[at]);
            // An empty optional is unequal to every number, so a refused name fails here too, even
            // at position 0.
            EXPECT_EQ(reader(tree(nlohmann::json(name).dump())), at) << name;
            // The braces make an object, not an array, because nlohmann::json takes a list of
            // pairs that start with a string as members: {"Dark":null}.
            EXPECT_EQ(reader(tree(nlohmann::json{{name, nullptr}}.dump())), at) << name;
            std::string other_case = name;
            other_case[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(name[0]))
                                                  ? std::tolower(name[0])
                                                  : std::toupper(name[0]));
            EXPECT_EQ(reader(tree(nlohmann::json(other_case).dump())), std::nullopt) << other_case;
        }
    }
}

TEST(StoredValues, DockingRight) {
    for (const auto& [text, expected] :
         std::initializer_list<std::pair<std::string_view, std::uint8_t>>{
             {R"({"docking_right":null})", kNoSidePanel},
             {R"({"docking_right":"Compare"})", 10},
             {R"({"docking_right":{"Pages":null}})", 2},
             {R"({"docking_right":"pages"})", kNoSidePanel},
             {R"({"docking_right":3})", kNoSidePanel}}) {
        App app = default_app();
        // The app starts with a panel set so that the rows can tell clearing from leaving alone:
        // null, a name in the wrong case and a number must all end with kNoSidePanel.
        app.workspace.side_panel = 5;
        restore_settings(app, text);
        EXPECT_EQ(app.workspace.side_panel, expected) << text;
    }
}

TEST(StoredValues, DockingMember) {
    // A layout with the document view alone. It has to differ from the default one, or the
    // comparison below could not tell an adopted layout from a refused one.
    const std::string canvas_only =
        R"({"layout":{"floating":[],"root":{"Tabs":{"panels":["canvas"],"active":0}}}})";
    struct Case {
        std::string text;
        bool adopted;  // else the default state stays
        bool tools_open;
    };
    // The first two rows differ only in "docking_left_open": with this layout adopted, the tools
    // panel is closed unless that member says true. The refused rows keep both defaults, so there
    // the panel stays open.
    const Case cases[] = {
        {R"({"docking":)" + canvas_only + "}", true, false},
        {R"({"docking":)" + canvas_only + R"(,"docking_left_open":true})", true, true},
        {R"({"docking":null})", false, true},
        {R"({"docking":{"layout":5}})", false, true},
        // Reads, but the document view shares its group: refused.
        {R"({"docking":{"layout":{"floating":[],"root":{"Tabs":{"panels":["canvas","tools"],"active":0}}}}})",
         false, true},
        {R"({"docking":{"hidden":[["canvas",{"placement":{"Split":"Left"}}]]}})", false, true},
    };
    for (const Case& c : cases) {
        App app = default_app();
        restore_settings(app, c.text);
        EXPECT_EQ(app.docking == default_dock_layout(), !c.adopted) << c.text;
        EXPECT_EQ(app.workspace.tools_panel_open, c.tools_open) << c.text;
    }
}

TEST(StoredValues, ReadingParamsAndColours) {
    const render::ReadingParams black_on_white{{0, 0, 0}, {255, 255, 255}, true, false};
    // Two levels of optional keep two results apart: the outer one is empty when the value is
    // refused, the inner one when it reads correctly but holds no parameters.
    struct Case {
        std::string_view text;
        std::optional<std::optional<render::ReadingParams>> expected;
    };
    // A typed empty value for the inner level; a bare std::nullopt in the table empties the outer
    // one and so means refusal.
    const std::optional<render::ReadingParams> none;
    // Parameters may be an object or an array in member order, and the array needs exactly four
    // entries. A colour needs exactly three whole numbers from 0 to 255, so 255.0 is refused for
    // its form, 256 and -1 for their range.
    const Case cases[] = {
        {R"({"params":null})", none},
        {R"({})", none},
        {R"({"params":{"text":[0,0,0],"background":[255,255,255],"only_black":true,"line_art":false}})",
         black_on_white},
        {R"({"params":[[0,0,0],[255,255,255],true,false]})", black_on_white},
        {R"({"params":[[0,0,0],[255,255,255],true]})", std::nullopt},
        {R"({"params":[[0,0,0],[255,255,255],true,false,1]})", std::nullopt},
        {R"({"params":{"text":[0,0,0],"background":[255,255,255],"only_black":true}})",
         std::nullopt},
        {R"({"params":{"text":[0,0,0],"background":[255,255],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":{"text":[0,0,0],"background":[255,255,255,0],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":{"text":[255.0,0,0],"background":[255,255,255],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":{"text":[256,0,0],"background":[255,255,255],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":{"text":[-1,0,0],"background":[255,255,255],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":{"text":[0,0,0],"background":[255,255,255],"only_black":1,"line_art":false}})",
         std::nullopt},
        // The settings records refuse a member named twice.
        {R"({"params":{"text":[9,9,9],"text":[0,0,0],"background":[255,255,255],"only_black":true,"line_art":false}})",
         std::nullopt},
        {R"({"params":"off"})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_reading_colors(tree(c.text)), c.expected) << c.text;
    // The members come out in alphabetical order because nlohmann::json keeps an object's members
    // sorted by name, not in the order they were added.
    EXPECT_EQ(
        reading_colors_json(black_on_white).dump(),
        R"({"params":{"background":[255,255,255],"line_art":false,"only_black":true,"text":[0,0,0]}})");
}

TEST(StoredValues, UnsignedCounts) {
    struct Case {
        std::string_view text;
        bool read;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number and must still be read. 3.0 and
    // 1e3 are whole in value but written as floating-point numbers, which is enough to refuse
    // them.
    const Case cases[] = {
        {R"({"name":"a","path":"/a","pages":3,"size":0})", true},
        {R"(["a","/a",3,18446744073709551615])", true},
        {R"({"name":"a","path":"/a","pages":-1,"size":0})", false},
        {R"({"name":"a","path":"/a","pages":2.5,"size":0})", false},
        {R"({"name":"a","path":"/a","pages":3.0,"size":0})", false},
        {R"({"name":"a","path":"/a","pages":3,"size":1e3})", false},
        {R"(["a","/a",3])", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_recent_file(tree(c.text)).has_value(), c.read) << c.text;
}

}  // namespace
}  // namespace ts::ui
