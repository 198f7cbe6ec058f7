// Every launch option on a real one-tab App: a good value changes the state
// it names, and every refusal is its exact text and leaves the App alone.
#include "ui/app/launch_options.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/page_tools/quick_tool.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Builds the scope and the records afresh for each call. The records hold references into the App,
// so what an option writes is seen by the test afterwards.
std::optional<std::string> apply_option(App& app, std::string_view name,
                                        std::string_view value) {
    return apply_launch_option(area_scope(app), launch_option_records(app), name, value);
}

// GoogleTest makes a new fixture for each test, so each starts with its own App and no open
// document.
class LaunchOptions : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the folder with the PDF outlives the App that opened
    // it.
    TestFolder folder;
    AppFrames frames;
    // A reference into `frames`, which therefore has to be declared before it.
    App& app = frames.app;

    DocumentTab& open_document(std::size_t pages = 10) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "doc.pdf", pages));
        // Not an ASSERT, because those can only be used in functions that return void. If nothing
        // was opened, at(0) below throws on the empty list instead of reading past its end.
        EXPECT_TRUE(app.documents.active_tab);
        return app.documents.tabs.at(app.documents.active_tab.value_or(0));
    }
    // Needs an active tab: call it only after open_document and not after the `home` option. It
    // looks the tab up each time, so it follows a change of the active one.
    DocumentTab& tab() { return app.documents.tabs.at(*app.documents.active_tab); }
};

// A fingerprint of the state the options write, to show a refusal changed nothing.
std::string state_of(const App& app) {
    std::string state = fmt::format(
        "{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}",
        static_cast<int>(app.workspace.mode), static_cast<int>(app.workspace.default_mode),
        app.workspace.tools_pane.value_or("-"), app.workspace.tools_panel_open,
        app.workspace.side_panel, static_cast<int>(app.workspace.page_tool.kind),
        app.workspace.page_tool.sub, app.workspace.page_tool.index, app.chrome.palette_open,
        app.user_settings.language, app.settings.theme, app.settings.scroll_speed,
        app.settings.animation_effects, app.settings.ui_scale.factor.value_or(-1),
        app.documents.default_view.zoom, app.documents.default_view.two_up,
        app.user_settings.combine_zoom, app.user_settings.flatten_fill_sign);
    // Covers every open tab, so a refusal that touched an inactive one would show as well.
    for (const DocumentTab& tab : app.documents.tabs) {
        state += fmt::format("|{} {} {} {} {} {} {} {}", tab.view.current_page, tab.view.zoom,
                             tab.view.two_up, tab.view.continuous, tab.view.cover_page,
                             tab.view.view_rotation, tab.grid_zoom, tab.selected_pages.size());
    }
    return state;
}

// A document is opened first so that the document options get as far as checking their value;
// without one they would all answer that they need a document.
TEST_F(LaunchOptions, RefusalsGiveTheirTextAndChangeNothing) {
    open_document();
    struct Case {
        std::string_view name;
        std::string_view value;
        // An owned string, not a view, because the language case fills it with a function's
        // result, which might not live as long as the table.
        std::string error;
    };
    // Each case reaches a particular check. "cover on" fails because the fresh document isn't in
    // two-page view, while "cover yes" fails on the word itself. 65610 is a multiple of 90 and
    // fails on the size limit. "49" and "250" lie just outside or well outside their ranges, while
    // "inf" and "NaN%" are stopped by the number parser before any range is compared. "Read",
    // "On", "Dark" and "Page" show that case counts.
    const std::vector<Case> cases = {
        {"page", "", "cannot parse integer from empty string"},
        {"page", "-3", "invalid digit found in string"},
        {"page", "99999999999999999999", "number too large to fit in target type"},
        {"zoom", "0", "zoom must be a percentage above 0"},
        {"zoom", "nan", "zoom must be a percentage above 0"},
        {"cover", "on", "switch to two-page view first to show the cover page"},
        {"cover", "yes", "cover must be on or off"},
        {"layout", "three-up", "layout must be single, continuous, two-up or two-page"},
        {"continuous", "On", "continuous must be on or off"},
        {"rotate", "45", "rotate: 0, 90, 180 or 270"},
        {"rotate", "65610", "rotate: 0, 90, 180 or 270"},
        {"select", "0", "page 0 is out of range (1–10)"},
        {"select", "1,,2", " is not a page number or label"},
        {"comment", "3", "comment: PAGE:INDEX"},
        {"comment", "a:1", "comment: PAGE:INDEX"},
        {"grid-zoom", "49", "grid-zoom must be between 50 and 300"},
        {"grid-zoom", "", "cannot parse float from empty string"},
        {"grid-zoom", " 100", "invalid float literal"},
        {"grid-zoom", "inf", "invalid float literal"},
        {"grid-zoom", "NaN%", "invalid float literal"},
        {"layer", "Ink", "expected NAME=on|off"},
        {"layer", "Ink=on", "no layer named Ink"},
        {"default-mode", "Read", "default-mode must be all, read, edit, convert or sign"},
        {"tool", "scissors", "unknown tool scissors"},
        {"panel", "inspector", "unknown panel inspector"},
        {"quick", "measure-volume", "unknown tool measure-volume"},
        {"quick", "stamp-nothing", "unknown stamp stamp-nothing"},
        {"quick", "custom-stamp-x", "bad stamp custom-stamp-x"},
        {"quick", "custom-stamp-0", "there are 0 custom stamps"},
        {"quick", "field-textarea", "unknown tool field-textarea"},
        {"quick", "fill-star", "unknown tool fill-star"},
        {"quick", "stamp", "unknown tool stamp"},
        {"language", "klingon", language_choices_message()},
        {"theme", "Dark", "theme must be light, dark, or system"},
        {"scroll_speed", "fastest", "scroll_speed must be slow, normal, or fast"},
        {"animation_effects", "maybe", "animation_effects must be system, on, or off"},
        {"ui-scale", "301", "ui-scale must be between 50% and 300%"},
        {"ui-scale", " big ", "ui-scale must be auto or a percentage, not big"},
        {"tools-side", "top", "tools-side must be left or right"},
        {"default-zoom", "5",
         "default-zoom must be fit-width, fit-page or a percentage from 8 to 6400"},
        {"default-layout", "grid", "default-layout must be single, continuous, two-up or two-page"},
        {"default-continuous", "true", "default-continuous must be on or off"},
        {"combine-view", "table", "combine-view must be grid or list"},
        {"combine-zoom", "250", "combine-zoom must be between 60 and 200"},
        {"combine-zoom", "abc", "invalid float literal"},
        {"flatten-fill-sign", "on", "flatten-fill-sign must be true or false"},
        {"system-title-bar", "yes", "system-title-bar must be true or false"},
        {"hide-empty-highlight-hover", "1", "hide-empty-highlight-hover must be true or false"},
        {"Page", "1", "unknown option Page"},
        {"", "", "unknown option "},
    };
    // Taken once, after the document is open. Every later comparison is with this same text, so
    // after a case that changes something the following ones fail too; the first failure is the
    // one to look at.
    const std::string before = state_of(app);
    for (const Case& c : cases) {
        // The checks below don't stop the loop, so the trace is what tells which option and value
        // failed.
        SCOPED_TRACE(fmt::format("--{} {}", c.name, c.value));
        // An option that was accepted returns an empty optional, which never equals a string, so a
        // missing refusal fails here too.
        EXPECT_EQ(apply_option(app, c.name, c.value), std::string(c.error));
        EXPECT_EQ(state_of(app), before);
    }
}

// The wording belongs to the engine, so the test asks only that there is a text, not which one.
TEST_F(LaunchOptions, DateOptionsPassTheEngineTextOn) {
    const auto format = apply_option(app, "date-format", "q");
    // Has to be an ASSERT: the next line dereferences the result.
    ASSERT_TRUE(format);
    EXPECT_FALSE(format->empty());
    EXPECT_TRUE(apply_option(app, "date-language", "xx-nowhere"));
    EXPECT_EQ(apply_option(app, "date-format", "yyyy-mm-dd"), std::nullopt);
    EXPECT_EQ(apply_option(app, "date-language", "auto"), std::nullopt);
    // "auto" leaves no language set, and the refused code before it left none behind either.
    EXPECT_FALSE(app.documents.engine.date_language);
}

// Opens no document on purpose. The value "1" would be wrong for `cover` or `layout`, yet the
// answer is the same for each name, which shows that the document is checked before the value.
TEST_F(LaunchOptions, DocumentOptionsNeedAnOpenDocument) {
    // Repeats the names of the document option table by hand; a new entry there has to be added
    // here to be covered.
    for (std::string_view name :
         {"page", "zoom", "find", "cover", "layout", "fields", "rotate", "select", "notice",
          "comment", "organize", "grid-zoom", "continuous"}) {
        EXPECT_EQ(apply_option(app, name, "1"),
                  fmt::format("`{}` needs an open document", name));
    }
    // `layer` makes this check in its own handler, after the one for '=', so the value has to be
    // well formed to get this far.
    EXPECT_EQ(apply_option(app, "layer", "Ink=on"), "`layer` needs an open document");
}

// The steps share one tab and build on each other, so their order matters.
TEST_F(LaunchOptions, DocumentOptionsChangeTheActiveTab) {
    open_document();
    // A leading plus sign is accepted; page 4 is index 3.
    EXPECT_EQ(apply_option(app, "page", "+4"), std::nullopt);
    EXPECT_EQ(tab().view.current_page, 3u);
    EXPECT_EQ(apply_option(app, "page", "0"), std::nullopt);
    EXPECT_EQ(tab().view.current_page, 0u);
    // Beyond the ten pages: the view ends on the last one, index 9.
    EXPECT_EQ(apply_option(app, "page", "500"), std::nullopt);
    EXPECT_EQ(tab().view.current_page, 9u);

    // Comes before the cover steps, as "cover on" is refused outside the two-page view.
    EXPECT_EQ(apply_option(app, "layout", "two-up"), std::nullopt);
    EXPECT_TRUE(tab().view.two_up);
    EXPECT_EQ(apply_option(app, "cover", "on"), std::nullopt);
    EXPECT_TRUE(tab().view.cover_page);
    EXPECT_EQ(apply_option(app, "cover", "off"), std::nullopt);
    EXPECT_FALSE(tab().view.cover_page);
    EXPECT_EQ(apply_option(app, "continuous", "off"), std::nullopt);
    EXPECT_FALSE(tab().view.continuous);

    // 450 is one full turn plus 90.
    EXPECT_EQ(apply_option(app, "rotate", "450"), std::nullopt);
    EXPECT_EQ(tab().view.view_rotation, 90);
    EXPECT_EQ(apply_option(app, "zoom", "150%"), std::nullopt);
    EXPECT_FLOAT_EQ(tab().view.zoom, 1.5f);
    // All trailing percent signs are dropped, not just one, so this reads as 250 and is stored as
    // 2.5.
    EXPECT_EQ(apply_option(app, "grid-zoom", "250%%"), std::nullopt);
    EXPECT_FLOAT_EQ(tab().grid_zoom, 2.5f);

    // A range may run backwards and a semicolon separates the parts: pages 5 to 3 give 4, 3 and 2,
    // and page 1 gives 0.
    EXPECT_EQ(apply_option(app, "select", "5-3;1"), std::nullopt);
    EXPECT_EQ(tab().selected_pages, (std::set<std::uint64_t>{0, 2, 3, 4}));
    // Spaces around both numbers are trimmed. Page 2 becomes 1, and index 0 stays 0 instead of
    // wrapping.
    EXPECT_EQ(apply_option(app, "comment", " 2 : 0 "), std::nullopt);
    EXPECT_EQ(tab().comment_selection.selected, std::pair(std::uint64_t{1}, std::uint64_t{0}));
    EXPECT_TRUE(tab().comment_selection.reveal_selected);

    // "yes" is not a special word; anything but "off" switches the highlight on.
    EXPECT_EQ(apply_option(app, "fields", "yes"), std::nullopt);
    EXPECT_TRUE(tab().highlight_fields);
    EXPECT_EQ(apply_option(app, "fields", "off"), std::nullopt);
    EXPECT_FALSE(tab().highlight_fields);
    EXPECT_EQ(apply_option(app, "notice", "off"), std::nullopt);
    EXPECT_TRUE(tab().notice_hidden);
    // "on" works because it isn't "off"; the grid flag is set on the way through
    // select_current_page.
    EXPECT_EQ(apply_option(app, "organize", "on"), std::nullopt);
    EXPECT_TRUE(tab().page_grid);
    EXPECT_EQ(apply_option(app, "organize", "off"), std::nullopt);
    EXPECT_FALSE(tab().page_grid);

    EXPECT_EQ(apply_option(app, "find", "needle"), std::nullopt);
    // Guards the dereference in the next line.
    ASSERT_TRUE(tab().view.find);
    EXPECT_EQ(tab().view.find->input, "needle");
}

TEST_F(LaunchOptions, ApplicationOptionsSetTheirState) {
    open_document();
    EXPECT_EQ(apply_option(app, "mode", "read"), std::nullopt);
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Read);
    EXPECT_EQ(app.workspace.forced_mode, WorkspaceMode::Read);
    // An unknown mode is accepted and replaces Read with All, so this also shows that the fallback
    // is really written.
    EXPECT_EQ(apply_option(app, "mode", "Sideways"), std::nullopt);
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::All);
    EXPECT_EQ(apply_option(app, "default-mode", "sign"), std::nullopt);
    EXPECT_EQ(app.workspace.default_mode, WorkspaceMode::Sign);

    // The pair with `fill_sign` below checks the side effect of opening a group: the grid comes
    // with `organize` and goes with the next group.
    EXPECT_EQ(apply_option(app, "tool", "organize"), std::nullopt);
    EXPECT_EQ(app.workspace.tools_pane, "organize");
    EXPECT_TRUE(tab().page_grid);
    EXPECT_EQ(apply_option(app, "tool", "fill_sign"), std::nullopt);
    EXPECT_FALSE(tab().page_grid);
    EXPECT_EQ(apply_option(app, "left", "closed"), std::nullopt);
    EXPECT_FALSE(app.workspace.tools_panel_open);
    EXPECT_EQ(apply_option(app, "tools", "all"), std::nullopt);
    EXPECT_TRUE(app.panels.tool_lists_expanded);
    // "tags" is the ninth panel name, and so number 8.
    EXPECT_EQ(apply_option(app, "panel", "tags"), std::nullopt);
    EXPECT_EQ(app.workspace.side_panel, 8);
    EXPECT_EQ(apply_option(app, "panel", "none"), std::nullopt);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);

    EXPECT_EQ(apply_option(app, "palette", "rot"), std::nullopt);
    EXPECT_TRUE(app.chrome.palette_open);
    EXPECT_EQ(app.chrome.palette_query, "rot");
    EXPECT_EQ(apply_option(app, "author", "Ada"), std::nullopt);
    EXPECT_EQ(app.comment_tools.author, "Ada");
    EXPECT_EQ(apply_option(app, "language", "de"), std::nullopt);
    EXPECT_EQ(app.user_settings.language, "de");
    EXPECT_EQ(apply_option(app, "theme", "dark"), std::nullopt);
    EXPECT_EQ(app.settings.theme, 2);
    // Upper case is accepted for this option; "fast" is third in its list and so stored as 2.
    EXPECT_EQ(apply_option(app, "scroll_speed", "FAST"), std::nullopt);
    EXPECT_EQ(app.settings.scroll_speed, 2);
    EXPECT_EQ(apply_option(app, "animation_effects", "off"), std::nullopt);
    EXPECT_EQ(app.settings.animation_effects, 2);
    // Surrounding spaces and the percent sign are both accepted, and 150 is stored as 1.5.
    EXPECT_EQ(apply_option(app, "ui-scale", " 150% "), std::nullopt);
    EXPECT_EQ(app.settings.ui_scale.factor, 1.5f);
    // Follows the 150% step so that the factor has something to clear; automatic scaling is stored
    // as no factor.
    EXPECT_EQ(apply_option(app, "ui-scale", "AUTO"), std::nullopt);
    EXPECT_FALSE(app.settings.ui_scale.factor);
    // Checks only that the side is accepted, not where the panel ends up.
    EXPECT_EQ(apply_option(app, "tools-side", "right"), std::nullopt);
    EXPECT_EQ(apply_option(app, "default-zoom", "200"), std::nullopt);
    EXPECT_EQ(app.documents.default_view.zoom_mode, ZoomMode::Custom);
    EXPECT_FLOAT_EQ(app.documents.default_view.zoom, 2.0f);
    EXPECT_EQ(apply_option(app, "default-layout", "two-page"), std::nullopt);
    EXPECT_TRUE(app.documents.default_view.two_up);
    EXPECT_EQ(apply_option(app, "default-continuous", "off"), std::nullopt);
    EXPECT_FALSE(app.documents.default_view.continuous);
    EXPECT_EQ(apply_option(app, "combine-view", "list"), std::nullopt);
    EXPECT_EQ(app.user_settings.combine_view, 1);
    // The lowest value allowed, which shows that the bound itself belongs to the range.
    EXPECT_EQ(apply_option(app, "combine-zoom", "60"), std::nullopt);
    EXPECT_FLOAT_EQ(app.user_settings.combine_zoom, 0.6f);
    EXPECT_EQ(apply_option(app, "flatten-fill-sign", "true"), std::nullopt);
    EXPECT_TRUE(app.user_settings.flatten_fill_sign);
    EXPECT_EQ(apply_option(app, "system-title-bar", "true"), std::nullopt);
    EXPECT_TRUE(app.chrome.system_title_bar);
    EXPECT_EQ(apply_option(app, "hide-empty-highlight-hover", "true"), std::nullopt);
    EXPECT_TRUE(app.comment_tools.hide_empty_highlight_hover);

    // Kept last, because it clears the active tab that tab() dereferences.
    EXPECT_EQ(apply_option(app, "home", ""), std::nullopt);
    EXPECT_FALSE(app.documents.active_tab);
}

TEST_F(LaunchOptions, DialogsOpenByName) {
    struct Case {
        std::string_view value;
        // Empty means that no dialog is requested afterwards.
        std::optional<DialogKind> dialog;
    };
    // The second number of each kind is its payload. An unknown name gives the same request as
    // "about" and isn't refused. "none" comes last, so that it has an earlier request to clear.
    const std::vector<Case> cases = {
        {"security", DialogKind{Dialog::Properties, 2}},
        {"background", DialogKind{Dialog::Marks, 2}},
        {"export-all-images", DialogKind{Dialog::Export, 2}},
        {"pdfa", DialogKind{Dialog::PdfA, 0}},
        {"certify", DialogKind{Dialog::Sign, 0}},
        {"about", DialogKind{Dialog::About, 0}},
        {"no-such-dialog", DialogKind{Dialog::About, 0}},
        {"none", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(apply_option(app, "dialog", c.value), std::nullopt);
        // Has to be an ASSERT: if an expected request were missing, the lines below would
        // dereference an empty optional.
        ASSERT_EQ(app.requests.dialog.has_value(), c.dialog.has_value());
        if (c.dialog) {
            EXPECT_EQ(app.requests.dialog->kind, c.dialog->kind);
            EXPECT_EQ(app.requests.dialog->payload, c.dialog->payload);
        }
    }
    // Left by the "certify" case: the cases after it replace or clear the dialog request, but the
    // pending signature stays.
    ASSERT_TRUE(app.sign.pending.has_value());
    EXPECT_TRUE(app.sign.pending->certify);
}

TEST_F(LaunchOptions, QuickChoosesPageTools) {
    struct Case {
        std::string_view value;
        // The three numbers are the kind, the tool within that kind (`sub`) and an index, which
        // only the custom stamp below uses.
        PageTool tool;
    };
    // The expected `sub` numbers are tied to the order of the tools and stamps, so reordering
    // those changes this table. "certify" shares its kind with signing and differs by `sub` 1.
    const std::vector<Case> cases = {
        {"select", PageTool::Select},
        {"enhance-camera", PageTool::EnhanceCamera},
        {"certify", {PageToolKind::Sign, 1, 0}},
        {"measure-calibrate", {PageToolKind::Measure, 3, 0}},
        {"stamp-signhere", {PageToolKind::Stamp, 15, 0}},
        {"stamp-approved", {PageToolKind::Stamp, 0, 0}},
        {"stamp-DynApproved", {PageToolKind::Stamp, 17, 0}},
        {"stamp-Draft", {PageToolKind::Stamp, 3, 0}},
        {"field-signature", {PageToolKind::FormField, 8, 0}},
        {"fill-initials", {PageToolKind::FillSign, 7, 0}},
        {"callout", {PageToolKind::Comment, 14, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(apply_option(app, "quick", c.value), std::nullopt);
        EXPECT_EQ(app.workspace.page_tool, c.tool);
    }
    // A comment tool is remembered per group as well as made current; 14 is the `sub` of
    // "callout", the one comment tool in the table.
    EXPECT_EQ(app.comment_tools.group_tools[0], 14) << "callout is remembered in its group";

    // Two stamps make the indexes 0 and 1 valid. Before this there are none, and even
    // custom-stamp-0 would be refused.
    app.user_settings.custom_stamps.resize(2);
    EXPECT_EQ(apply_option(app, "quick", "custom-stamp-1"), std::nullopt);
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::CustomStamp, 0, 1}));
    // Calls the parser directly with a count of 2: index 2 is one past the end.
    EXPECT_EQ(parse_quick_tool("custom-stamp-2", 2).error(), "there are 2 custom stamps");
}

}  // namespace
}  // namespace ts::ui
