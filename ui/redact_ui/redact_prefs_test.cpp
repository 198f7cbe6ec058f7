// The stored redaction preferences: each member read on its own terms (a
// damaged one keeps its default), the written form and what a mark carries.
#include "ui/redact_ui/redact_prefs.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/document_edit.hpp"

namespace ts::ui {
namespace {

// Reads through the same two steps as stored settings text: parse, then convert. On failure it
// reports the JSON and returns the defaults, so the calling test runs on to its own checks.
RedactPrefs read_text(const std::string& json) {
    const auto value = parse_json_tree(json);
    EXPECT_TRUE(value.has_value()) << json;
    const auto prefs = value ? read_redact_prefs(*value) : std::nullopt;
    EXPECT_TRUE(prefs.has_value()) << json;
    return prefs.value_or(RedactPrefs{});
}

// Each row stores one or a few members and checks what the record then holds. For a damaged value
// the expected result is the default, so several rows would also pass if the member were ignored;
// the rows with good values rule that out.
TEST(RedactPrefsReading, EachMemberFallsBackOnItsOwn) {
    const RedactPrefs defaults;
    struct Case {
        const char* json;
        std::function<bool(const RedactPrefs&)> holds;
    } cases[] = {
        {R"({"fill": null})", [](const RedactPrefs& p) { return !p.fill; }},
        {R"({"fill": [0.5, 0.5]})",
         [](const RedactPrefs& p) {
             // Two components are not a colour, so the default black stays.
             return p.fill == Rgb01{0, 0, 0};
         }},
        {R"({"fill": [0, 0, 2]})",
         [](const RedactPrefs& p) {
             // Clamping would have given {0, 0, 1}; black shows that the whole colour was turned
             // down.
             return p.fill == Rgb01{0, 0, 0};
         }},
        {R"({"fill": [0.25, 1, 0]})",
         [](const RedactPrefs& p) {
             return p.fill == Rgb01{0.25, 1, 0};
         }},
        {R"j({"codes": ["(b)(6)", "(z)(9)", "(b)(1)(A)", "(b)(6)"], "code_set": "foia"})j",
         [](const RedactPrefs& p) {
             // The repeated code appears once, the unknown "(z)(9)" is gone, and the order is the
             // preset's, not the stored one.
             return p.codes == std::vector<std::string>{"(b)(1)(A)", "(b)(6)"};
         }},
        {R"j({"codes": ["(b)(6)", "(b)(1)(A)"], "code_set": "privacy-act"})j",
         [](const RedactPrefs& p) { return p.code_set == 1 && p.codes.empty(); }},
        {R"j({"codes": ["(k)(2)", "(d)(5)"], "code_set": "privacy-act"})j",
         [](const RedactPrefs& p) {
             // Stored the other way round, which shows that the second preset also imposes its own
             // order.
             return p.codes == std::vector<std::string>{"(d)(5)", "(k)(2)"};
         }},
        {R"({"code_set": "nasa"})", [](const RedactPrefs& p) { return p.code_set == 0; }},
        {R"({"font": "Helvetica"})",
         [](const RedactPrefs& p) { return p.font == OverlayFont::Helvetica; }},
        {R"({"font": "Comic"})",
         [](const RedactPrefs& p) { return p.font == OverlayFont::Helvetica; }},
        {R"({"font": "Courier"})",
         [](const RedactPrefs& p) { return p.font == OverlayFont::Courier; }},
        {R"({"font": "Times-Roman"})",
         [](const RedactPrefs& p) { return p.font == OverlayFont::TimesRoman; }},
        {R"({"size": 400})", [](const RedactPrefs& p) { return p.size == 400; }},
        {R"({"size": 400.5})", [](const RedactPrefs& p) { return p.size == 0; }},
        {R"({"size": -1})", [](const RedactPrefs& p) { return p.size == 0; }},
        {R"({"align": 2})", [](const RedactPrefs& p) { return p.align == OverlayAlign::Right; }},
        {R"({"align": 0})", [](const RedactPrefs& p) { return p.align == OverlayAlign::Left; }},
        {R"({"align": 3})", [](const RedactPrefs& p) { return p.align == OverlayAlign::Center; }},
        {R"({"align": -1})", [](const RedactPrefs& p) { return p.align == OverlayAlign::Center; }},
        {R"({"align": 2.0})", [](const RedactPrefs& p) { return p.align == OverlayAlign::Center; }},
        {R"({"opacity": 0})", [](const RedactPrefs& p) { return p.opacity == 0; }},
        {R"({"opacity": 1.5})", [](const RedactPrefs& p) { return p.opacity == 1; }},
        {R"({"use_overlay": 1, "repeat": "yes"})",
         [](const RedactPrefs& p) { return !p.use_overlay && !p.repeat; }},
        {R"({"outline": [0, 0, 1], "hover_fill": [1, 1], "color": [0, 1, 0]})",
         [&](const RedactPrefs& p) {
             // The two-component hover colour falls back while its neighbours in the same object
             // are taken over.
             return p.outline == Rgb01{0, 0, 1} && p.hover_fill == defaults.hover_fill &&
                    p.color == Rgb01{0, 1, 0};
         }},
        {R"({"overlay": 12})", [](const RedactPrefs& p) { return p.overlay.empty(); }},
    };
    for (const Case& c : cases) {
        const RedactPrefs read = read_text(c.json);
        EXPECT_TRUE(c.holds(read)) << c.json;
        // The tick is not part of the stored form, so it keeps its default of true whatever the
        // JSON says.
        EXPECT_TRUE(read.make_default) << c.json;
    }
}

// Uses a two-byte letter so that a limit counted in bytes would give a different result from one
// counted in characters.
TEST(RedactPrefsReading, AnOverlayIsCutAtAThousandCharacters) {
    std::string overlay;
    for (int i = 0; i < 1500; ++i) overlay += "é";  // two bytes each
    const RedactPrefs read = read_text(R"({"overlay": ")" + overlay + R"("})");
    // 1500 letters take 3000 bytes; the 1000 kept take 2000.
    EXPECT_EQ(read.overlay, overlay.substr(0, 2000));
}

TEST(RedactPrefsReading, AValueThatIsNoObjectGivesNoRecord) {
    for (const char* json : {R"("fill")", "[1, 2, 3]", "null", "3"}) {
        const auto value = parse_json_tree(json);
        // Asserted first, so the refusal below is due to the kind of value and not to JSON that
        // failed to parse.
        ASSERT_TRUE(value) << json;
        EXPECT_FALSE(read_redact_prefs(*value)) << json;
    }
    // An empty object is still a record, with each field at its default.
    EXPECT_EQ(read_text("{}"), RedactPrefs{});
}

// Nearly every field is moved off its default, so a member lost in writing or reading shows up in
// the comparison. Two fields are expected to come back changed: the codes, which are reordered,
// and `make_default`, which is not stored.
TEST(RedactPrefsWriting, WrittenThenReadGivesTheRecordBack) {
    RedactPrefs prefs;
    prefs.fill.reset();
    prefs.use_overlay = true;
    prefs.overlay = "Withheld";
    prefs.use_code = true;
    // Chosen against preset order on purpose; the writer keeps this order and the reader sorts it
    // out.
    prefs.codes = {"(b)(7)(C)", "(b)(6)"};
    prefs.font = OverlayFont::Courier;
    prefs.size = 12.5;
    prefs.color = {0, 0, 1};
    prefs.align = OverlayAlign::Right;
    prefs.repeat = true;
    prefs.outline = {0.1, 0.2, 0.3};
    prefs.hover_fill = {0.4, 0.5, 0.6};
    prefs.opacity = 0.35;
    prefs.make_default = false;

    const nlohmann::json written = write_redact_prefs(prefs);
    // The record has fifteen fields, and `make_default` is the one left out.
    EXPECT_EQ(written.size(), 14u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(written["font"], "Cour");
    // Must be a plain integer: the reader does not accept 2.0 as an alignment.
    EXPECT_EQ(written["align"].dump(), "2");
    EXPECT_TRUE(written["fill"].is_null());

    RedactPrefs expected = prefs;
    expected.codes = {"(b)(6)", "(b)(7)(C)"};  // back in preset order
    expected.make_default = true;
    EXPECT_EQ(read_text(written.dump()), expected);

    // Follows a number that is not finite through both directions: infinity is written as null,
    // and null reads back as the default 0.
    prefs.size = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(write_redact_prefs(prefs)["size"].is_null());
    EXPECT_EQ(read_text(write_redact_prefs(prefs).dump()).size, 0) << "a null size reads as auto";
}

// The custom text is set in each row, so the rows that expect an empty string also show that it
// does not stand in for missing codes.
TEST(RedactionOverlay, TheMarkCarriesTheTextTheChoicesGive) {
    RedactPrefs codes_chosen;
    codes_chosen.codes = {"(b)(7)(C)", "(b)(6)"};
    codes_chosen.use_code = true;
    codes_chosen.overlay = "custom";
    struct Case {
        const char* name;
        bool use_overlay;
        bool use_code;
        std::vector<std::string> codes;
        std::string text;
    } cases[] = {
        {"no overlay, codes chosen", false, true, {"(b)(6)"}, ""},
        {"codes in preset order", true, true, {"(b)(7)(C)", "(b)(6)"}, "(b)(6), (b)(7)(C)"},
        {"no codes chosen", true, true, {}, ""},
        {"a code of another preset", true, true, {"(k)(1)"}, ""},
        {"custom text", true, false, {"(b)(6)"}, "custom"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so no row's choices carry over into the next.
        RedactPrefs prefs = codes_chosen;
        prefs.use_overlay = c.use_overlay;
        prefs.use_code = c.use_code;
        prefs.codes = c.codes;
        EXPECT_EQ(mark_overlay_text(prefs), c.text) << c.name;
    }
}

// Follows the preferences into the finished edit, with values that differ from the defaults so
// that a field left unset would be noticed.
TEST(RedactionOverlay, TheEditHoldsTheLookAndTheQuads) {
    RedactPrefs prefs;
    prefs.fill = Rgb01{0, 0, 1};
    prefs.outline = {0, 1, 0};
    // Above the range, so the mark is expected to carry 1.0.
    prefs.opacity = 3.0;  // clamped
    prefs.use_overlay = true;
    prefs.overlay = "X";
    prefs.size = 9;
    prefs.align = OverlayAlign::Right;
    prefs.font = OverlayFont::TimesRoman;
    // Corners as x, y pairs: upper-left (0, 10), upper-right (10, 10), lower-left (0, 0),
    // lower-right (10, 0).
    const annot::Quad quad{0, 10, 10, 10, 0, 0, 10, 0};
    const engine::DocumentEdit edit = redaction_overlay_text(prefs, 4, {quad}, "Ann");
    const auto* add = std::get_if<engine::edits::AddComment>(&edit.kind);
    // Asserted, not just expected, because the pointer is dereferenced next.
    ASSERT_NE(add, nullptr);
    const annot::NewComment& mark = add->comment;
    EXPECT_EQ(mark.page, 4u);
    EXPECT_EQ(mark.author, "Ann");
    EXPECT_EQ(mark.fill, (annot::Rgb{0, 0, 1}));
    EXPECT_EQ(mark.colour, (annot::Rgb{0, 1, 0}));
    EXPECT_EQ(mark.opacity, 1.0);
    EXPECT_EQ(mark.width, 1.0);
    const auto* area = std::get_if<annot::kinds::RedactionMark>(&mark.kind);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->quads, std::vector<annot::Quad>{quad});
    EXPECT_EQ(area->overlay_text, "X");
    EXPECT_EQ(area->font_size, 9);
    EXPECT_EQ(area->alignment, 2);
    // Guards the conversion by number between the two font enums: if their orders drifted apart,
    // Times Roman would come out as another font.
    EXPECT_EQ(area->font, annot::OverlayFont::TiRo);
}

}  // namespace
}  // namespace ts::ui
