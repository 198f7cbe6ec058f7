// The Link Properties dialog: its OK rule and edits, the appearance lists,
// the page-space mapping of the link tool, and a dialog filled from a link
// that a reload replaced.
#include "ui/links/link_dialog.hpp"

#include <gtest/gtest.h>

#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_rows.hpp"
#include "ui/links/link_tool.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

using annot::LinkHighlight;

// Unlike a fixture that remembers its document, open() hands the id back and makes the newest tab
// active, so the dialog opens on the document just added.
struct LinkDialog : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;

    engine::DocumentId open(const std::vector<std::uint8_t>& bytes) {
        const engine::DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = app.documents.tabs.size() - 1;
        return id;
    }
    engine::Session& session(engine::DocumentId id) {
        return *engine::find_session(app.documents.engine, id);
    }
};

TEST(LinkDialogRules, OkRuleAndTheEditItBuilds) {
    struct Case {
        const char* address;
        bool web;
        bool keep;
        bool ok;
    } cases[] = {
        {"", true, false, false},           {"https://", true, false, false},
        {" https:// ", true, false, false}, {" abc ", true, false, false},
        {"a.bc", true, false, true},        {"", true, true, true},
        {"", false, false, true},  // a page target ignores the address
    };
    for (const Case& c : cases) {
        LinkDialogState state;
        state.web_address = c.address;
        state.open_web_page = c.web;
        state.keep_action = c.keep;
        EXPECT_EQ(link_ok_allowed(state), c.ok) << '"' << c.address << '"' << c.web << c.keep;
    }

    LinkDialogState state;
    state.page = 2;
    state.area = {10, 20, 110, 40};
    state.web_address = "  https://example.org/a \t";
    // std::get throws when the edit is of another kind, so this line also checks that a state
    // without a link index builds an AddLink.
    const auto add = std::get<engine::edits::AddLink>(link_dialog_command(state).kind);
    EXPECT_EQ(add.target,
              engine::LinkTarget{engine::LinkTarget::WebAddress{"https://example.org/a"}});
    EXPECT_EQ(add.page, 2u);
    EXPECT_EQ(add.rectangle, (engine::Rect{10, 20, 110, 40}));
    EXPECT_EQ(add.appearance, LinkDialogState{}.appearance);
    EXPECT_FALSE(add.appearance.visible) << "a new link starts invisible";
    EXPECT_EQ(add.appearance.highlight, LinkHighlight::Invert);

    // Setting the index is what turns the same state from adding a link into changing one.
    state.link_index = 4;
    state.open_web_page = false;
    // Pairs of typed page and resulting index: 3 gives 2, and 0 is raised to 1 first and gives 0,
    // as a plain subtraction would wrap round.
    for (const auto& [typed, index] : {std::pair<std::uint64_t, std::uint64_t>{3, 2}, {0, 0}}) {
        state.target_page = typed;
        const auto change = std::get<engine::edits::EditLink>(link_dialog_command(state).kind);
        EXPECT_EQ(change.target, engine::LinkTarget{engine::LinkTarget::Page{index}}) << typed;
        EXPECT_EQ(change.index, 4u);
        EXPECT_FALSE(change.rectangle) << "the area stays";
    }
    // open_web_page is still false from above. It has to be, because the web choice is tested
    // before keep_action and would yield a target.
    state.keep_action = true;
    EXPECT_FALSE(std::get<engine::edits::EditLink>(link_dialog_command(state).kind).target);
}

// The thickness values sit on and between the named widths: 0.5 and 1.0 both read as Thin, while
// 2.5 already reads as Thick. The label for Push is "Inset", which differs from the name in code.
TEST(LinkDialogRules, ListFacesAndTheLineStyleFlags) {
    EXPECT_EQ(thickness_label(0.5), "Thin");
    EXPECT_EQ(thickness_label(1.0), "Thin");
    EXPECT_EQ(thickness_label(2.0), "Medium");
    EXPECT_EQ(thickness_label(2.5), "Thick");
    EXPECT_EQ(highlight_label(LinkHighlight::Push), "Inset");

    // The first two flags go in, the third column is the style shown for them, the fourth is then
    // chosen, and the last two are the flags expected afterwards. With both flags set, Dashed
    // wins. Choosing a style also clears the flag of the style left behind; otherwise dashed and
    // underline would both be on in the second row.
    struct Case {
        bool dashed, underline;
        LineStyle shown, chosen;
        bool dashed_after, underline_after;
    } cases[] = {
        {false, true, LineStyle::Underline, LineStyle::Solid, false, false},
        {true, false, LineStyle::Dashed, LineStyle::Underline, false, true},
        {true, true, LineStyle::Dashed, LineStyle::Solid, false, false},
        {false, false, LineStyle::Solid, LineStyle::Dashed, true, false},
    };
    for (const Case& c : cases) {
        engine::LinkAppearance appearance;
        appearance.dashed = c.dashed;
        appearance.underline = c.underline;
        EXPECT_EQ(line_style_of(appearance), c.shown);
        set_line_style(appearance, c.chosen);
        EXPECT_EQ(appearance.dashed, c.dashed_after) << line_style_label(c.chosen);
        EXPECT_EQ(appearance.underline, c.underline_after) << line_style_label(c.chosen);
    }
}

// A 200 × 100 box turned by /Rotate 90 (shown 100 wide, 200 high), drawn
// at (0, 0) one point per point and turned again by the view.
TEST(LinkDialogRules, ScreenCornersOfARotatedPageAtEachViewRotation) {
    PageInfo page{0, 0, 200, 100, 100, 200, 90, ""};
    struct Case {
        std::uint16_t view;
        PdfPoint top_left, bottom_right;
    } cases[] = {
        {0, {0, 0}, {200, 100}},
        {90, {200, 0}, {0, 100}},
        {180, {200, 100}, {0, 0}},
        {270, {0, 100}, {200, 0}},
    };
    for (const Case& c : cases) {
        // A quarter turn of the view swaps the drawn sides: the page shown 100 by 200 becomes 200
        // by 100 at 90 and 270, and keeps its sides at 0 and 180.
        const bool sideways = c.view % 180 == 90;
        const float w = sideways ? 200.0f : 100.0f, h = sideways ? 100.0f : 200.0f;
        const PageGeometry geometry{{0, 0, w, h}, {100, 200}, c.view};
        const std::vector<PageInfo> pages{page};
        // Two opposite corners fix the direction of both axes. At view 270 the turns add up to 90
        // + 270 = 360, so the page looks unturned: the top left corner is (0, 100) and the bottom
        // right is (200, 0), as y grows upwards in page space.
        const PdfPoint a = screen_to_page_point(geometry, pages, 0, {0, 0});
        const PdfPoint b = screen_to_page_point(geometry, pages, 0, {w, h});
        EXPECT_NEAR(a.x, c.top_left.x, 1e-3) << c.view;
        EXPECT_NEAR(a.y, c.top_left.y, 1e-3) << c.view;
        EXPECT_NEAR(b.x, c.bottom_right.x, 1e-3) << c.view;
        EXPECT_NEAR(b.y, c.bottom_right.y, 1e-3) << c.view;
    }
}

TEST_F(LinkDialog, DrawsBothFormsAndOkAppliesTheLink) {
    frames.start();
    const engine::DocumentId id = open(engine::testing::text_pages(2));
    // The page counts from 0, so the link goes on the second page. With edit false, the last
    // argument is not read.
    open_link_dialog(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                     app.notice, 1, engine::Rect{20, 20, 120, 60}, false, 0);
    ASSERT_TRUE(app.requests.dialog);
    ASSERT_EQ(app.requests.dialog->kind, Dialog::LinkProps);
    ASSERT_TRUE(app.dialogs.property_dialogs.link_props);
    EXPECT_EQ(app.dialogs.property_dialogs.link_props->web_address, "https://");
    frames.frame();
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // Labels and order must match the dialog's footer, since the click positions are worked out
    // from them; index 0 is OK and 1 is Cancel.
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_TRUE(app.requests.dialog) << "OK is greyed while the address is only https://";

    // The address goes straight into the state the dialog edits. The frame after it redraws the
    // footer with OK enabled before the click arrives.
    app.dialogs.property_dialogs.link_props->web_address = "https://example.org/";
    frames.frame();
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    // One step proves that the edit stored on OK was applied before the dialog closed, and not a
    // second time.
    ASSERT_EQ(session(id).undo.size(), 1u);
    EXPECT_EQ(session(id).undo.back().label.text, "Add link");

    // The links tool opening the new link opens its form.
    const std::vector<annot::LinkInfo>& links = engine::session_links(session(id));
    // An ASSERT, because the next lines read links[0].
    ASSERT_EQ(links.size(), 1u);
    LinkToolState tool;
    // The request names the link by page and by the index the document gave it, the same pair that
    // the lookup of the dialog compares.
    tool.link_edit_request = PageLink{1, links[0].index};
    take_link_tool_requests(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                            app.notice, tool);
    EXPECT_FALSE(tool.link_edit_request) << "taken";
    ASSERT_TRUE(app.dialogs.property_dialogs.link_props);
    // A reference into the optional state, so it is read before the Cancel click below closes the
    // dialog.
    const LinkDialogState& state = *app.dialogs.property_dialogs.link_props;
    ASSERT_TRUE(state.link_index);
    // This address can come from nowhere but the saved link: the state is filled afresh, and its
    // default is the bare prefix.
    EXPECT_EQ(state.web_address, "https://example.org/");
    EXPECT_TRUE(state.open_web_page);
    frames.frame();
    frames.frame();
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 1));
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(session(id).undo.size(), 1u) << "Cancel adds no step";
}

TEST_F(LinkDialog, PageTargetsAreLimitedToTheDocumentsPages) {
    frames.start();
    frames.add_document("empty.pdf");  // no pages
    app.documents.active_tab = 0;
    LinkDialogState state;
    state.open_web_page = false;
    // Beyond the end of a document without pages. Drawing the dialog brings the number down to 1
    // and not to 0, the lowest value of a count that starts at 1.
    state.target_page = 5;
    state.web_address = "";
    app.dialogs.property_dialogs.link_props = state;
    app.requests.dialog = DialogKind{Dialog::LinkProps, 0};
    frames.frame();
    frames.frame();
    EXPECT_EQ(app.dialogs.property_dialogs.link_props->target_page, 1u);
    // The address is empty, yet OK is allowed, since a page target does not look at it.
    EXPECT_TRUE(link_ok_allowed(*app.dialogs.property_dialogs.link_props));
}

TEST_F(LinkDialog, AChangeOfALinkGoneOrReloadedUnderTheDialogChangesNothing) {
    frames.start();
    const engine::DocumentId id = open(engine::testing::text_pages(1));
    // Two links on the page give the indices 0 and 1, so index 1 below is listed and index 7 is
    // not.
    ASSERT_TRUE(apply_edit(
        edit_scope(app),
        engine::edits::AddLink{
            engine::LinkTarget{engine::LinkTarget::Page{0}}, {}, 0, engine::Rect{20, 20, 80, 40}}));
    ASSERT_TRUE(apply_edit(
        edit_scope(app),
        engine::edits::AddLink{
            engine::LinkTarget{engine::LinkTarget::Page{0}}, {}, 0, engine::Rect{20, 50, 80, 70}}));

    open_link_dialog(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                     app.notice, 0, std::nullopt, true, 7);
    // The lookup fails before the state and the request are set, so a missing link cannot turn
    // into a form for a new one.
    EXPECT_FALSE(app.requests.dialog) << "no all-zero Create Link for a link not listed";
    EXPECT_EQ(app.notice.notice, kLinkGone);

    open_link_dialog(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                     app.notice, 0, std::nullopt, true, 1);
    ASSERT_TRUE(app.dialogs.property_dialogs.link_props);
    // A copy, so the test can alter the document id and edit count below without touching the open
    // dialog's state.
    LinkDialogState state = *app.dialogs.property_dialogs.link_props;
    EXPECT_FALSE(state.open_web_page);
    EXPECT_EQ(state.target_page, 1u);
    // This builds the edit without applying it, so the document is unchanged when the reload
    // comes.
    ASSERT_TRUE(confirmed_link_edit(app.documents, app.notice, state)) << "nothing changed yet";

    // The file watcher's reload of the same bytes: no edit, but the indices
    // may name other links now.
    app.notice.notice.reset();
    const auto bytes = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(engine::reload_from_bytes(app.documents.engine, id, *bytes, std::nullopt));
    // The id is the same after the reload, so it is the edit count that no longer matches and
    // causes the refusal.
    EXPECT_FALSE(confirmed_link_edit(app.documents, app.notice, state));
    // The notice was cleared before the reload, so this message comes from the refusal and not
    // from the failed opening above.
    EXPECT_EQ(app.notice.notice, kLinkGone);
    const std::size_t steps = session(id).undo.size();
    // Now the edit count is made to match and the id is wrong, which tests the comparison of
    // documents on its own.
    state.document = id + 1;
    state.edit_count = session(id).edit_count;
    EXPECT_FALSE(confirmed_link_edit(app.documents, app.notice, state)) << "another document";
    EXPECT_EQ(session(id).undo.size(), steps);
}

}  // namespace
}  // namespace ts::ui
