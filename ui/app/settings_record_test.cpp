/*
 * Tests that build settings texts, restore them into an App and compare its members, or the record
 * written back, with what is expected. Most go through a few helpers that start from
 * default_app(), so a member the text leaves out or that is refused shows its default. Where a
 * test must tell a kept value from a default one, it first sets a value of its own and calls
 * restore_settings directly. Refusals are not reported, so the resulting state is the only
 * evidence a test has. The App objects are local to their tests.
 */
#include "ui/app/settings_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/save_session.hpp"
#include "sign/certificate_file.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/test_certificates.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/settings/base64.hpp"
#include "ui/settings/sign_graphic_setting.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/testing/log_lines.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using Json = nlohmann::json;

sign::Certificate test_certificate(std::string_view common_name) {
    sign::testing::CertificateParts parts;
    parts.subject = sign::testing::name_der({{"2.5.4.3", std::string(common_name)}});
    return *sign::parse_certificate(parts.der());
}

// Starts from defaults on each call, so it cannot show that an earlier value was kept; tests of
// that build their own App.
App restored(std::string_view text) {
    App app = default_app();
    restore_settings(app, text);
    return app;
}

// The dumped string is a temporary that lives until the call returns, long enough for the view. A
// Json object cannot hold one name twice, so texts with repeated members go to restore_settings as
// raw strings.
App restored_record(const Json& record) { return restored(std::string_view(record.dump())); }

// Json::parse throws on malformed text, so a test using this also fails if the written record is
// not valid JSON. Parsing sorts members and drops whitespace; checks on exact bytes need the text
// from write_settings.
Json written(const App& app) { return Json::parse(write_settings(app)); }

// An App with every member away from its default.
App full_app(const std::filesystem::path& folder) {
    App app = default_app();
    const std::string recent = (folder / "a.pdf").string();
    // The file has to exist while the record is restored: recent files that are gone are dropped
    // on reading, and the second writing would then differ from the first.
    std::ofstream(recent) << "%PDF";
    EXPECT_TRUE(set_panel_open(app.docking, PanelId::Tools, false));
    // The closed tools panel is held twice, in the docking layout and in this flag, so both are
    // set to the same state.
    app.workspace.tools_panel_open = false;
    app.workspace.side_panel = 3;
    app.user_settings.recent_files = {{"a.pdf", recent, 3, 4}};
    app.settings.reopen_last_session = true;
    // This session does not reach the record. With reopening on, the open tabs are written
    // instead, and this App has none.
    app.documents.last_session = {{{"/x.pdf", 2}}, "/x.pdf"};
    app.home.pinned_folders = {folder.string(), "/tmp"};
    app.chrome.system_title_bar = true;
    app.user_settings.reload_changed_files = false;
    app.documents.default_view.highlight_fields = true;
    app.workspace.comments_panel_closed = true;
    app.workspace.right_panel_closed = true;
    app.user_settings.flatten_fill_sign = true;
    app.comment_tools.hide_empty_highlight_hover = true;
    app.settings.theme = 2;
    app.settings.scroll_speed = 2;
    app.settings.animation_effects = 2;
    app.workspace.default_mode = WorkspaceMode::Edit;
    app.settings.units = 3;
    app.documents.default_view.two_up = true;
    app.documents.default_view.continuous = false;
    // Custom makes the factor below count: 1.5 is written as "150%".
    app.documents.default_view.zoom_mode = ZoomMode::Custom;
    app.documents.default_view.zoom = 1.5f;
    app.user_settings.language = "de";
    app.user_settings.fill_text_size = 12.5;
    // The order is text colour, background colour, only_black, line_art, as the stored
    // reading_colors shows.
    app.user_settings.reading_params =
        render::ReadingParams{{1, 2, 3}, {250, 251, 252}, true, false};
    // A factor with no exact 32-bit form, so that widening it to a double is visible in the
    // written digits.
    app.settings.ui_scale.factor = 1.1f;
    app.documents.engine.date_format = "dd.mm.yyyy";
    app.documents.engine.date_language = "fr";
    app.comment_tools.author = "Ann Lee";
    tool_style_entry(app.comment_tools, CommentKind::Drawing)->width = 3.0;
    tool_style_entry(app.comment_tools, CommentKind::Drawing)->fill = Rgb01{0.0, 0.5, 1.0};
    // Two strokes, the second without points, so the round trip also covers an empty stroke.
    app.user_settings.signature = DrawnGraphic{{{{1.0f, 2.0f}, {3.5f, 4.0f}}, {}}};
    app.user_settings.initials = TypedGraphic{"AL"};
    // A picture as the reader leaves it, so its PNG comes back byte for byte.
    const auto appearance =
        engine::decode_signature_image(testing::ink_on_white_png(40, 20)).value();
    app.user_settings.sign_graphic = {SignatureGraphicChoice::Kind::Image, appearance};
    app.user_settings.digital_ids = {
        {"/ids/ann.p12", "Ann", "CA", "a@b.c", "2030-01-01", "expired"},
        {"/ids/bob.p12", "Bob", "CA", "b@b.c", "2031-01-01", std::nullopt}};
    engine::set_trusted_certificates(
        app.documents.engine, {test_certificate("Trusted A"), test_certificate("Trusted B")});
    app.user_settings.custom_stamps = {{"Mine", "Done", "done.png", 2, {9, 8, 7, 6}}};
    app.user_settings.actions = {
        {"Prep",
         "Before sending",
         {{engine::ActionStepKind::SetTitle, "Title"}, {engine::ActionStepKind::RecognizeText, ""}},
         false}};
    // The order names each of the five columns once and no width is below its column's least, so
    // restoring neither refuses nor raises anything. The fraction in 70.5 must survive too.
    app.user_settings.combine_columns = {{4, 3, 2, 1, 0},
                                         std::array<float, 5>{130, 120, 70.5f, 90, 110}};
    app.user_settings.combine_view = 1;
    app.user_settings.combine_zoom = 1.3f;
    // Only the defaults are changed here; current_props is left alone, because restoring sets it
    // from the stored defaults.
    app.redaction.defaults.fill.reset();
    app.redaction.defaults.use_code = true;
    app.redaction.defaults.codes = {"(b)(6)"};
    return app;
}

// Writes, restores and writes again, then compares whole texts, so a member that is lost or
// altered on the way shows as a byte difference. The checks after that pin the stored form itself,
// since a form changed in both reading and writing would still round-trip.
TEST(Settings, RoundTripGivesTheSameBytes) {
    TestFolder folder;
    const App app = full_app(folder.path());
    const std::string text = write_settings(app);
    const App back = restored(text);
    EXPECT_EQ(write_settings(back), text);
    EXPECT_EQ(write_settings(app), text) << "identical state, identical bytes";

    const Json record = Json::parse(text);
    // A member added to or removed from the record changes this count. A new one also needs a
    // non-default value in full_app, or the round trip cannot notice that it was lost.
    EXPECT_EQ(record.size(), 43u);
    // nlohmann::json keeps object members sorted by name and dump() without arguments adds no
    // whitespace, so equal texts show both properties at every depth.
    EXPECT_EQ(record.dump(), text) << "compact, members in name order";
    // The float nearest to 1.1 is slightly larger, and as a double it prints with these digits.
    // fill_text_size is a double already, so 12.5 stays short.
    EXPECT_EQ(record["ui_scale"].dump(), "1.100000023841858") << "widened from 32 bits";
    EXPECT_EQ(record["combine_zoom"].dump(), "1.2999999523162842");
    EXPECT_EQ(record["fill_text_size"].dump(), "12.5");
    // The entry under "hidden" keeps where the tools panel stood: left of the canvas and
    // inspector, 272 wide. The layout tree holds just the two panels still shown. A change to the
    // default docking layout changes this text.
    EXPECT_EQ(
        record["docking"].dump(),
        R"({"hidden":[["tools",{"anchor":"canvas","floating":null,"placement":{"Split":"Left"},)"
        R"("sibling":["canvas","inspector"],"size":{"FixedFirst":272.0},"stack":null}]],)"
        R"("layout":{"floating":[],"root":{"Split":{"axis":"Horizontal",)"
        R"("first":{"Tabs":{"active":0,"panels":["canvas"]}},)"
        R"("second":{"Tabs":{"active":0,"panels":["inspector"]}},"size":{"FixedSecond":330.0}}}}})");
    EXPECT_EQ(back.docking, app.docking);
    // The raw strings need the delimiter j because the code "(b)(6)" contains a parenthesis
    // followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(record["redact_prefs"].dump(),
              R"j({"align":1,"code_set":"foia","codes":["(b)(6)"],"color":[1.0,0.0,0.0],)j"
              R"j("fill":null,"font":"Helv","hover_fill":[0.89,0.13,0.13],"opacity":1.0,)j"
              R"j("outline":[0.89,0.13,0.13],"overlay":"","repeat":false,"size":0.0,)j"
              R"j("use_code":true,"use_overlay":false})j");
    EXPECT_EQ(back.redaction.defaults, app.redaction.defaults);
    EXPECT_EQ(back.redaction.current_props, app.redaction.defaults)
        << "new marks start from the stored";
    EXPECT_EQ(record["default_zoom"], "150%");
    // "two-page" stands for two_up without continuous; the two flags share this one member.
    EXPECT_EQ(record["default_layout"], "two-page");
    EXPECT_EQ(record["theme"], "Dark");
    EXPECT_EQ(record["last_session"].dump(), R"({"active":null,"files":[]})")
        << "the current session: no tabs open";
    // The restored session is the empty one from the record, not the one full_app put into
    // last_session.
    EXPECT_EQ(back.documents.last_session, (LastSession{{}, std::nullopt}));
    // A signature has three members, one for each kind of graphic, and the two not in use are
    // written as null. Initials have a single member whose key names the kind.
    EXPECT_EQ(record["signature_text"], nullptr);
    EXPECT_EQ(record["signature_image"], nullptr);
    EXPECT_EQ(record["initials"].dump(), R"({"Typed":"AL"})");
    EXPECT_EQ(record["actions"][0]["steps"].dump(),
              R"([["set_title","Title"],["recognize_text",""]])");
    EXPECT_EQ(
        record["reading_colors"].dump(),
        R"({"params":{"background":[250,251,252],"line_art":false,"only_black":true,"text":[1,2,3]}})");
    // An id without a reason has no "unusable" member at all, whereas an absent redaction fill is
    // written as null.
    EXPECT_FALSE(record["digital_ids"][1].contains("unusable"));
    EXPECT_EQ(back.user_settings.custom_stamps, app.user_settings.custom_stamps);
    EXPECT_EQ(back.user_settings.combine_columns, app.user_settings.combine_columns);
    EXPECT_EQ(back.comment_tools.comment_styles, app.comment_tools.comment_styles);
    EXPECT_EQ(back.user_settings.reading_params, app.user_settings.reading_params);
}

// PEM texts go in, certificates arrive in the engine's list, and the texts written back are those
// certificate_pem makes, whatever line ends or surrounding text the stored ones had.
TEST(Settings, TrustedCertificatesGoToTheEngineAndComeBackAsPem) {
    const sign::Certificate a = test_certificate("Alpha");
    const sign::Certificate b = test_certificate("Beta");
    std::string b_crlf;
    // Turns each line feed into a carriage return and line feed, as a file with Windows line ends
    // would have.
    for (char c : sign::certificate_pem(b)) {
        if (c == '\n') b_crlf += '\r';
        b_crlf += c;
    }
    // Three entries: one with a line of text before the PEM block, one with a PEM frame but no
    // certificate in it, and one with Windows line ends. The middle one is dropped alone and the
    // order of the others is kept, hence two certificates.
    const Json stored = {
        {"trusted",
         {"exported by hand\n" + sign::certificate_pem(a),
          "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", b_crlf}}};
    const App app = restored_record(stored);
    ASSERT_EQ(app.documents.engine.trusted_certificates->size(), 2u);
    EXPECT_EQ(
        sign::certificate_common_name((*app.documents.engine.trusted_certificates)[0].subject),
        "Alpha");
    EXPECT_EQ(
        sign::certificate_common_name((*app.documents.engine.trusted_certificates)[1].subject),
        "Beta");
    EXPECT_EQ(written(app)["trusted"],
              Json::array({sign::certificate_pem(a), sign::certificate_pem(b)}));

    // The open tabs' page images are drawn again with the new trust list.
    App with_tab = default_app();
    // The image starts out not stale, so a flag found set afterwards comes from the restore.
    with_tab.documents.tabs.emplace_back().caches.page_images[0] = PageImage{};
    restore_settings(with_tab, stored.dump());
    EXPECT_TRUE(with_tab.documents.tabs[0].caches.page_images[0].stale);

    // A member that is not an array of strings changes nothing.
    for (const Json& odd : {Json("text"), Json::array({sign::certificate_pem(a), 5})}) {
        // The second case starts with a readable certificate followed by a number, and still the
        // whole member is refused. The list is preset to b, so both an emptied list and one
        // replaced by a would be noticed.
        App kept = default_app();
        engine::set_trusted_certificates(kept.documents.engine, {b});
        kept.documents.tabs.emplace_back().caches.page_images[0] = PageImage{};
        restore_settings(kept, Json{{"trusted", odd}}.dump());
        ASSERT_EQ(kept.documents.engine.trusted_certificates->size(), 1u);
        EXPECT_EQ((*kept.documents.engine.trusted_certificates)[0], b);
        // A refused member must not cause a redraw either.
        EXPECT_FALSE(kept.documents.tabs[0].caches.page_images[0].stale);
    }
}

TEST(Settings, MembersAreWrittenInNameOrder) {
    const std::string text = write_settings(default_app());
    std::vector<std::string> names;
    const Json record = Json::parse(text);
    for (const auto& [name, value] : record.items()) names.push_back(name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Checked on the text rather than the parsed record: the twelve characters show that "actions"
    // comes first and that nothing stands between the tokens.
    EXPECT_EQ(text.substr(0, 12), R"({"actions":[)");
    EXPECT_EQ(record["comment_styles"].size(), 19u);
    // The styles are a list in the order of comment_styles, not sorted by tool name: the eraser
    // comes before the arrow.
    EXPECT_EQ(
        record["comment_styles"][0].dump(),
        R"({"color":[0.0,0.4,0.87],"fill":null,"opacity":1.0,"tool":"comment.eraser","width":2.0})");
    // This is the default order, so it also gives the numbers used in CombineColumns::order: 0 is
    // name, 1 pages, 2 size, 3 modified, 4 warnings.
    EXPECT_EQ(record["combine_columns"].dump(),
              R"({"order":["name","pages","size","modified","warnings"],"widths":null})");
    // Null means that reopening is off; with it on and no tabs open, an object with an empty list
    // is written.
    EXPECT_EQ(record["last_session"], nullptr);
    EXPECT_EQ(record["date_format"], "m/d/yyyy");
    EXPECT_EQ(record["javascript"], false);
    EXPECT_EQ(record["fill_text_size"].dump(), "10.0");
}

// Comparing whole written records shows that no member at all was touched. Several texts hold a
// readable theme before the fault, so applying members while still parsing would fail here.
TEST(Settings, UnreadableTextsLeaveTheDefaults) {
    const std::string defaults = write_settings(default_app());
    // One object and 128 arrays inside it make 129 levels of nesting, which refuses the whole
    // text.
    const std::string depth_129 =
        R"({"theme":"Dark","x":)" + std::string(128, '[') + std::string(128, ']') + "}";
    // 1e999 is beyond even a double and so spoils the whole text, while a number such as 1e39, too
    // large for a float alone, costs just the member holding it.
    for (const std::string& text :
         {std::string(), std::string("x"), std::string(R"({"theme":"Dark"} {})"),
          std::string(R"({"theme":"Dark")"), depth_129, std::string(R"({"ui_scale":1e999})")}) {
        EXPECT_EQ(write_settings(restored(text)), defaults) << text;
    }
    // A value that is not an object finds no members; the members applied
    // "always" take their defaults, so the left dock opens with the tools.
    for (std::string_view text : {"[]", "\"Dark\"", "{}", "{\"unknown\":1}"}) {
        App app = restored(text);
        EXPECT_TRUE(app.workspace.tools_panel_open) << text;
        EXPECT_EQ(write_settings(app), defaults) << text;
    }
}

// Three members answer a number out of range in three ways: combine_zoom is moved to the nearer
// limit, fill_text_size keeps its value, and ui_scale becomes automatic. Strings are not converted
// to numbers.
TEST(Settings, NumberRanges) {
    struct Case {
        Json value;
        float combine_zoom;
    };
    // The limits are 0.6 and 2: 5 becomes 2 and 0.1 becomes 0.6. The string "1.5" leaves the
    // default of 1, and 1.25 passes unchanged.
    for (const auto& [value, expected] :
         {Case{5, 2.0f}, Case{0.1, 0.6f}, Case{"1.5", 1.0f}, Case{1.25, 1.25f}}) {
        EXPECT_EQ(restored_record(Json{{"combine_zoom", value}}).user_settings.combine_zoom,
                  expected)
            << value;
    }
    struct SizeCase {
        Json value;
        double size;
    };
    // Sizes from 4 to 300 are taken, both ends included; 3.5 and 301 leave the default of 10
    // rather than becoming 4 and 300.
    for (const auto& [value, expected] :
         {SizeCase{3.5, 10.0}, SizeCase{301, 10.0}, SizeCase{4, 4.0}, SizeCase{300, 300.0}}) {
        EXPECT_EQ(restored_record(Json{{"fill_text_size", value}}).user_settings.fill_text_size,
                  expected)
            << value;
    }
    struct ScaleCase {
        Json value;
        std::optional<float> factor;
    };
    // Factors from 0.5 to 3 are taken, both ends included; anything else gives no factor, which
    // means automatic.
    for (const auto& [value, expected] :
         {ScaleCase{0.4, std::nullopt}, ScaleCase{0.5, 0.5f}, ScaleCase{3.0, 3.0f},
          ScaleCase{3.5, std::nullopt}, ScaleCase{"2", std::nullopt}}) {
        EXPECT_EQ(restored_record(Json{{"ui_scale", value}}).settings.ui_scale.factor, expected)
            << value;
    }
    App app = default_app();
    // Preset so that a reset can be seen: unlike most members, this one does not keep its value
    // when the record lacks it.
    app.settings.ui_scale.factor = 2.0f;
    restore_settings(app, "{}");
    EXPECT_EQ(app.settings.ui_scale.factor, std::nullopt) << "a missing member means automatic";
}

// Order and widths are judged separately, and each is taken whole or not at all: the order must
// name all five columns once, and the widths must be five numbers.
TEST(Settings, CombineColumnsAreUsedOnlyWhole) {
    using Widths = std::optional<std::array<float, 5>>;
    const std::array<std::uint8_t, 5> by_default{0, 1, 2, 3, 4};
    struct Case {
        Json value;
        std::array<std::uint8_t, 5> order;
        Widths widths;
    };
    const Json order = {"warnings", "modified", "size", "pages", "name"};
    // The second case has five names, but "name" twice and "modified" missing, so the default
    // order stays. The third has four widths and gives none. In the last, 50 rises to 120, 9000
    // falls to 4000, 0 rises to 80, and 60.5 is kept.
    for (const auto& [value, expected_order, expected_widths] :
         {Case{{{"order", order}}, {4, 3, 2, 1, 0}, std::nullopt},
          Case{
              {{"order", {"name", "name", "size", "pages", "warnings"}}}, by_default, std::nullopt},
          Case{{{"widths", {130, 120, 70, 90}}}, by_default, std::nullopt},
          // Each width is raised to its column's least width, at most 4000.
          Case{{{"widths", {50, 9000, 60.5, 0, 4000}}},
               by_default,
               std::array<float, 5>{120, 4000, 60.5f, 80, 4000}}}) {
        const CombineColumns read =
            restored_record(Json{{"combine_columns", value}}).user_settings.combine_columns;
        EXPECT_EQ(read.order, expected_order) << value;
        EXPECT_EQ(read.widths, expected_widths) << value;
    }
}

TEST(Settings, AuthorIsTrimmedAndCut) {
    // U+3000 is the ideographic space, so trimming has to cover Unicode spaces and not just ASCII
    // ones.
    EXPECT_EQ(restored_record(Json{{"author", "  Ann Lee \u3000"}}).comment_tools.author,
              "Ann Lee");
    const std::string long_name(250, 'a');
    EXPECT_EQ(restored_record(Json{{"author", long_name}}).comment_tools.author,
              std::string(200, 'a'));
    std::string accented;
    // Each é takes two bytes in UTF-8, so 201 of them are 402 bytes. Cutting to 200 characters
    // leaves 400 bytes; a cut by bytes would leave 200.
    for (int i = 0; i < 201; ++i) accented += "é";
    EXPECT_EQ(restored_record(Json{{"author", accented}}).comment_tools.author.size(), 400u)
        << "200 characters, not bytes";
    const App spaces = restored_record(Json{{"author", "   "}});
    // Nothing is left after trimming, and an empty name does not replace the author already set.
    EXPECT_EQ(spaces.comment_tools.author, default_app().comment_tools.author);
}

// Each element is laid over the tool's present style: a key it lacks, or whose value has the wrong
// type, keeps what was there. Elements without a known tool are skipped and the rest still apply.
TEST(Settings, CommentStylesUpdateKnownToolsKeyByKey) {
    using K = CommentKind;
    const auto style = [](const App& app, CommentKind kind) {
        return tool_style(app.comment_tools, kind);
    };
    // Opacity has a least value of 0.1, so 0.02 and 0 both become 0.1. Widths go from 0.5 to 12,
    // so 0.2 becomes 0.5 and 40 becomes 12, but a callout may have width 0. A colour needs exactly
    // three numbers, each limited to 0 to 1. Tool names are matched exactly, so "comment.Note" is
    // unknown.
    const App app = restored_record(
        Json{{"comment_styles",
              Json::array({Json{{"tool", "comment.highlight"}, {"opacity", 0.02}},
                           Json{{"tool", "comment.ink"}, {"width", 0.2}, {"opacity", 0}},
                           Json{{"tool", "comment.callout"}, {"width", 0}, {"fill", {0, 1, 0.5}}},
                           Json{{"tool", "comment.line"}, {"width", 40}, {"color", {0, 0, 1, 1}}},
                           Json{{"tool", "comment.arrow"}, {"width", 0}, {"color", "red"}},
                           Json{{"tool", "comment.square"}, {"fill", {0.5, 0.5, 0.5}}},
                           Json{{"tool", "comment.square"}, {"color", {2, -1, 0.5}}},
                           Json{{"tool", "comment.circle"}, {"fill", {0.5, 0.5, 0.5}}},
                           Json{{"tool", "comment.circle"}, {"fill", nullptr}},
                           Json{{"tool", "comment.stamp"}, {"width", 5}},
                           Json{{"tool", "comment.Note"}, {"width", 5}},
                           Json{{"tool", 3}, {"width", 5}}, Json{{"width", 5}},
                           Json{{"tool", "comment.note"}, {"opacity", "0.5"}, {"width", true}},
                           "not an object"})}});
    const App fresh = default_app();
    // Still the number of default styles: unknown tools add no entry, and a tool named twice gets
    // no second one.
    ASSERT_EQ(app.comment_tools.comment_styles.size(), 19u);
    EXPECT_EQ(style(app, K::Highlight).opacity, 0.1);
    // The element for the highlight has no colour key, so the default colour stays.
    EXPECT_EQ(style(app, K::Highlight).color, (Rgb01{1.0, 0.94, 0.0}));
    EXPECT_EQ(style(app, K::Drawing).width, 0.5);
    EXPECT_EQ(style(app, K::Drawing).opacity, 0.1);
    EXPECT_EQ(style(app, K::Callout).width, 0.0);
    EXPECT_EQ(style(app, K::Callout).fill, (Rgb01{0.0, 1.0, 0.5}));
    EXPECT_EQ(style(app, K::Line).width, 12.0);
    EXPECT_EQ(style(app, K::Line).color, style(fresh, K::Line).color) << "four numbers";
    EXPECT_EQ(style(app, K::Arrow).width, 0.5);
    EXPECT_EQ(style(app, K::Arrow).color, style(fresh, K::Arrow).color) << "a string";
    // Two elements for one tool: each key of the later one wins.
    EXPECT_EQ(style(app, K::Rectangle).fill, (Rgb01{0.5, 0.5, 0.5})) << "no fill key: kept";
    EXPECT_EQ(style(app, K::Rectangle).color, (Rgb01{1.0, 0.0, 0.5}));
    // An explicit null clears the fill set by the earlier element, while a missing key, as for the
    // rectangle above, would have kept it.
    EXPECT_EQ(style(app, K::Oval).fill, std::nullopt);
    EXPECT_EQ(style(app, K::Note), style(fresh, K::Note));
    // Takes the default list and puts in the seven styles checked above, so equality shows that
    // the other twelve tools, the order and the length are unchanged.
    EXPECT_EQ(app.comment_tools.comment_styles, [&] {
        auto expected = fresh.comment_tools.comment_styles;
        for (const K kind :
             {K::Highlight, K::Drawing, K::Callout, K::Line, K::Arrow, K::Rectangle, K::Oval})
            *std::ranges::find(expected, static_cast<std::uint8_t>(kind), &ToolStyle::tool) =
                style(app, kind);
        return expected;
    }()) << "nothing else changed, nothing added";

    const App not_a_list =
        restored_record(Json{{"comment_styles", Json{{"tool", "comment.note"}}}});
    EXPECT_EQ(not_a_list.comment_tools.comment_styles, fresh.comment_tools.comment_styles);
}

// The relative path and the number are skipped alone. "/f0/" loses its trailing slash and then
// equals "/f0", so ten distinct folders remain, of which the first eight are kept in order.
TEST(Settings, PinnedFolders) {
    Json folders = Json::array({"relative/path", 5, "/f0/", "/f0"});
    for (int i = 1; i < 10; ++i) folders.push_back("/f" + std::to_string(i));
    const App app = restored_record(Json{{"pinned_folders", folders}});
    EXPECT_EQ(app.home.pinned_folders,
              (std::vector<std::string>{"/f0", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7"}));
    // A list that is taken asks for the folders to be scanned again; a refused member must not.
    EXPECT_TRUE(app.home.folder_rescan_requested);
    EXPECT_FALSE(restored_record(Json{{"pinned_folders", "/f0"}}).home.folder_rescan_requested);
}

TEST(Settings, RecentFiles) {
    TestFolder folder;
    const std::string kept = (folder.path() / "kept.pdf").string();
    std::ofstream(kept) << "%PDF";
    const std::string gone = (folder.path() / "gone.pdf").string();
    // The second record is a bare array of values in the order name, path, pages, size. That form
    // is readable too, so it is dropped because its file does not exist, not because of its form.
    const Json list = Json::array({Json{{"name", "k"}, {"path", kept}, {"pages", 1}, {"size", 4}},
                                   Json::array({"g", gone, 2, 5})});
    EXPECT_EQ(restored_record(Json{{"recent", list}}).user_settings.recent_files,
              (std::vector<RecentFile>{{"k", kept, 1, 4}}));

    App app = default_app();
    app.user_settings.recent_files = {{"old", "/old.pdf", 1, 1}};
    // A missing file costs one entry, but a record that cannot be read refuses the whole list,
    // including the good entries before it.
    Json bad = list;
    bad.push_back(Json{{"name", "x"}, {"path", kept}, {"pages", 1}});
    restore_settings(app, Json{{"recent", bad}}.dump());
    EXPECT_EQ(app.user_settings.recent_files.size(), 1u)
        << "one record without size: the list stays";
    EXPECT_EQ(app.user_settings.recent_files[0].name, "old");
    // Written as raw text because a Json object could not hold "name" twice.
    restore_settings(app, R"({"recent":[{"name":"k","name":"k","path":"/","pages":1,"size":1}]})");
    EXPECT_EQ(app.user_settings.recent_files[0].name, "old")
        << "a member named twice refuses the record";
}

// The members are read in the order signature, signature_text, signature_image, and each readable
// one replaces the graphic before it, while an unreadable one leaves it. Initials must be an
// object with exactly one known kind.
TEST(Settings, SignatureMembersLastReadableOneWins) {
    const std::string png = base64_encode(testing::ink_on_white_png(30, 10));
    // The expected numbers are indexes into the graphic variant: 0 for strokes, 1 for typed text,
    // 2 for a picture. Empty braces mean that no graphic was restored.
    const struct {
        const char* name;
        std::string record;
        std::optional<std::size_t> signature;  // the variant restored
        std::optional<std::size_t> initials;
    } cases[] = {
        {"strokes alone", R"({"signature":[[[0.25,0.5],[0.75,0.5]]]})", 0, {}},
        {"a null coordinate skips the strokes", R"({"signature":[[[1,null]]]})", {}, {}},
        {"beyond the float range skips the strokes", R"({"signature":[[[1e39,0]]]})", {}, {}},
        {"blank text is skipped", R"({"signature":[[[0,0]]],"signature_text":"   "})", 0, {}},
        {"text after strokes", R"({"signature":[[[0,0]]],"signature_text":"Ann"})", 1, {}},
        {"a picture after text",
         R"({"signature_text":"Ann","signature_image":{"Image":")" + png + R"("}})",
         2,
         {}},
        {"a damaged picture leaves the text",
         R"({"signature_text":"Ann","signature_image":{"Image":"AQID"}})",
         1,
         {}},
        {"typed under signature_image is skipped",
         R"({"signature_image":{"Typed":"Ann"}})",
         {},
         {}},
        {"typed initials", R"({"initials":{"Typed":"AL"}})", {}, 1},
        {"a four-letter Draw is skipped", R"({"initials":{"Draw":[[[0,0],[1,1]]]}})", {}, {}},
        {"initials beyond the float range", R"({"initials":{"Drawn":[[[1e39,0]]]}})", {}, {}},
        {"a bare variant name", R"({"initials":"Typed"})", {}, {}},
        {"two members", R"({"initials":{"Drawn":[],"Typed":"A"}})", {}, {}},
    };
    // A member that cannot be read is skipped without a word, also in the log.
    const testing::LogLines log(base::LogLevel::warn);
    for (const auto& c : cases) {
        const App app = restored(c.record);
        const auto& signature = app.user_settings.signature;
        const auto& initials = app.user_settings.initials;
        EXPECT_EQ(signature ? std::optional(signature->index()) : std::nullopt, c.signature)
            << c.name;
        EXPECT_EQ(initials ? std::optional(initials->index()) : std::nullopt, c.initials) << c.name;
    }
    // front() is evaluated only when the check fails, as gtest builds the message just then, so
    // the list is not empty at that point.
    EXPECT_TRUE(log.with("").empty()) << log.with("").front();
    // Blank text is skipped, but other text keeps its outer spaces, unlike the author's name.
    const App spaced = restored(R"({"signature_text":"  Ann Lee "})");
    EXPECT_EQ(std::get<TypedGraphic>(*spaced.user_settings.signature).text, "  Ann Lee ")
        << "kept as stored, untrimmed";
}

// Sends each kind of graphic through the record, as a signature and as initials, and checks which
// member carries it as well as the graphic that comes back.
TEST(Settings, SavedGraphicsComeBackFromTheirMembers) {
    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(30, 10)).value();
    const std::vector<std::pair<SignGraphic, std::string_view>> slots{
        {DrawnGraphic{{{{0.1f, 0.2f}, {0.3f, 0.4f}}, {{0.5f, 0.5f}}}}, "signature"},
        {TypedGraphic{"Ada"}, "signature_text"},
        {ImageGraphic{picture}, "signature_image"},
    };
    for (const auto& [graphic, member] : slots) {
        App app = default_app();
        app.user_settings.signature = graphic;
        app.user_settings.initials = graphic;
        const Json record = written(app);
        for (const char* name : {"signature", "signature_text", "signature_image"}) {
            // Exactly one of the three signature members may hold a value; a second one could win
            // on reading.
            EXPECT_EQ(record[name].is_null(), name != member) << member << " writes " << name;
        }
        // Initials are written as one object with a single key, the only form that is read back.
        EXPECT_EQ(record["initials"].size(), 1u);
        const App back = restored(record.dump());
        ASSERT_TRUE(back.user_settings.signature) << member;
        EXPECT_TRUE(sign_graphic_eq(*back.user_settings.signature, graphic)) << member;
        ASSERT_TRUE(back.user_settings.initials) << member;
        EXPECT_TRUE(sign_graphic_eq(*back.user_settings.initials, graphic)) << member;
    }
    // Widening a float to a double is exact, so narrowing it on reading gives back the same
    // coordinate.
    App drawn = default_app();
    drawn.user_settings.signature = DrawnGraphic{{{{0.1f, 0.5f}}}};
    EXPECT_EQ(written(drawn)["signature"].dump(), "[[[0.10000000149011612,0.5]]]")
        << "32-bit coordinates written as the doubles they widen to";
}

// The limit is inclusive and counts decoded bytes, not the longer base64 text.
TEST(Settings, PicturesOfExactly4MiBAreKept) {
    const std::vector<std::uint8_t> limit(kMaxPictureBytes, 0x5A);
    std::vector<std::uint8_t> over = limit;
    over.push_back(1);
    const auto stamp = [](const std::vector<std::uint8_t>& data) {
        return Json{{"category", "c"}, {"name", "n"}, {"file", "f"}, {"data", base64_encode(data)}};
    };
    // The stamp one byte over the limit and the one without data are skipped alone, unlike recent
    // files, where one bad record refuses the list. The bytes of a stamp are taken without being
    // decoded as a picture, so plain filler passes.
    const App app = restored_record(Json{
        {"custom_stamps", Json::array({stamp(limit), stamp(over), Json::array({"c", "n", "f"})})},
        {"initials", Json{{"Image", base64_encode(over)}}}});
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 1u);
    EXPECT_EQ(app.user_settings.custom_stamps[0].data.size(), kMaxPictureBytes);
    // The stored stamp names no page, which reads as page 0.
    EXPECT_EQ(app.user_settings.custom_stamps[0].page, 0u);
    EXPECT_EQ(app.user_settings.initials, std::nullopt);
    EXPECT_TRUE(restored_record(Json{{"custom_stamps", "x"}}).user_settings.custom_stamps.empty());
}

// The member is still written, but as false, and a stored true has no effect on the engine.
TEST(Settings, ScriptsStayOffWhateverWasStored) {
    for (std::string_view text : {R"({"javascript":true})", R"({"javascript":false})"}) {
        const App app = restored(text);
        EXPECT_EQ(app.documents.engine.javascript_enabled, 0) << text;
        EXPECT_EQ(written(app)["javascript"], false);
    }
}

// Files with an empty or missing path are skipped before the limit of 64 is applied; counting them
// first would leave 62. A page of -1 becomes 0.
TEST(Settings, SessionAndActions) {
    Json files = Json::array({Json{{"path", ""}}, Json{{"page", 3}}});
    for (int i = 0; i < 70; ++i)
        files.push_back(Json{{"path", "/d" + std::to_string(i)}, {"page", -1}});
    const App app = restored_record(
        Json{{"last_session", {{"files", files}, {"active", ""}}},
             {"actions", Json::array({Json{{"name", "A"},
                                           {"steps", Json::array({
                                                         Json::array({"set_title", "T"}),
                                                         Json::array({"fly", ""}),
                                                         Json::array({"sanitize"}),
                                                     })}},
                                      Json{{"name", "no steps"}}})}});
    ASSERT_EQ(app.documents.last_session.files.size(), 64u);
    EXPECT_EQ(app.documents.last_session.files[0], (SessionFile{"/d0", 0}));
    // The active path is kept as stored, even when no file in the list has it.
    EXPECT_EQ(app.documents.last_session.active, "");
    ASSERT_EQ(app.user_settings.actions.size(), 1u);
    // The unknown step "fly" is dropped without losing its action, and "sanitize" without a text
    // gets an empty one. The action that has no steps member is skipped altogether.
    EXPECT_EQ(app.user_settings.actions[0].steps,
              (std::vector<engine::ActionStep>{{engine::ActionStepKind::SetTitle, "T"},
                                               {engine::ActionStepKind::Sanitize, ""}}));
    EXPECT_FALSE(app.user_settings.actions[0].built_in);

    App sanitize = default_app();
    // This kind of step takes no text, so whatever the App holds there is written as an empty
    // string.
    sanitize.user_settings.actions = {
        {"S", "", {{engine::ActionStepKind::Sanitize, "held text"}}, false}};
    EXPECT_EQ(written(sanitize)["actions"][0]["steps"].dump(), R"([["sanitize",""]])");
}

// Follows one App through the three sources of the written session: null while reopening is off,
// then the open tabs, then the session held for closing.
TEST(Settings, WrittenSession) {
    App app = default_app();
    for (const std::optional<std::string>& path :
         {std::optional<std::string>("/a.pdf"), std::optional<std::string>()}) {
        engine::Session session;
        session.file_path = path;
        ASSERT_TRUE(add_document_tab(area_scope(app), "doc", path, 0, std::move(session), true));
    }
    app.documents.tabs[0].view.current_page = 4;
    // The second tab has no path, so it cannot be reopened: it is left out of the files, and
    // active is null although that tab is in front.
    app.documents.active_tab = 1;
    EXPECT_EQ(written(app)["last_session"], nullptr) << "reopening is off";
    app.settings.reopen_last_session = true;
    EXPECT_EQ(written(app)["last_session"].dump(),
              R"({"active":null,"files":[{"page":4,"path":"/a.pdf"}]})");
    // The two tabs are still open here; once closing is set, closing_session is written instead of
    // them.
    app.documents.closing = true;
    app.documents.closing_session = LastSession{{{"/b.pdf", 1}}, "/b.pdf"};
    EXPECT_EQ(written(app)["last_session"].dump(),
              R"({"active":"/b.pdf","files":[{"page":1,"path":"/b.pdf"}]})");
}

// An id whose path starts with "windows:" belongs to a system store and is left out, while one
// from a file is written.
TEST(Settings, DigitalIdsOfSystemStoresAreNotWritten) {
    App app = default_app();
    app.user_settings.digital_ids = {{"windows:abc", "A", "", "", "", std::nullopt},
                                     {"/ids/b.p12", "B", "", "", "", std::nullopt}};
    const Json ids = written(app)["digital_ids"];
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]["name"], "B");
    App back = default_app();
    back.user_settings.digital_ids = {{"/keep", "K", "", "", "", std::nullopt}};
    // The first entry is a readable array of values without the optional last one; the second has
    // just a path, and that refuses the whole list.
    restore_settings(back, R"({"digital_ids":[["/p","n","i","e","x"],{"path":"/q"}]})");
    EXPECT_EQ(back.user_settings.digital_ids[0].path, "/keep") << "one bad entry: the list stays";
}

TEST(Settings, EnumerationsAndDocking) {
    // How strictly names are matched depends on the member: scroll_speed must match exactly, while
    // default_layout ignores case and outer spaces and language is put in lower case. An
    // enumeration may also be stored as an object whose key is the name, as theme is here.
    const App app = restored(R"({"theme":{"Dark":null},"scroll_speed":"FAST","units":"points",
        "default_layout":" Two-Up-Single ","docking_right":"Tags","docking_left_open":false,
        "language":"PT-BR","default_zoom":"5%","combine_view":"list","default_mode":"read"})");
    EXPECT_EQ(app.settings.theme, 2);
    EXPECT_EQ(app.settings.scroll_speed, 1) << "names are exact";
    EXPECT_EQ(app.settings.units, 3);
    EXPECT_TRUE(app.documents.default_view.two_up);
    EXPECT_FALSE(app.documents.default_view.continuous);
    EXPECT_EQ(app.workspace.side_panel, 8);
    EXPECT_FALSE(app.workspace.tools_panel_open);
    EXPECT_EQ(app.user_settings.language, "pt-br");
    // A percentage that is too small is not raised to the limit; both the mode and the factor end
    // up at fit width and 1.
    EXPECT_EQ(app.documents.default_view.zoom_mode, ZoomMode::FitWidth) << "below 8%";
    EXPECT_EQ(app.documents.default_view.zoom, 1.0f);
    EXPECT_EQ(app.user_settings.combine_view, 1);
    EXPECT_EQ(app.workspace.default_mode, WorkspaceMode::Read);
    // Panel names are matched with their case, so "tags" finds none and no side panel is open.
    EXPECT_EQ(restored(R"({"docking_right":"tags"})").workspace.side_panel, kNoSidePanel);
}

}  // namespace
}  // namespace ts::ui
