// What a document asks of its first view, read from its catalog and taken
// over by its new tab.
#include "ui/canvas/initial_view.hpp"

#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using Mode = organize::PageMode;
using Layout = organize::PageLayout;
using View = organize::OpenView;

// Twelve pages; page i is object 4 + 2i.
std::vector<std::uint8_t> pdf_with_catalog(const std::string& entries) {
    // By this numbering `6 0 R` is page 1, `8 0 R` is page 2 and `12 0 R` is page 4, which gives
    // the open_page values expected below.
    return render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(12), entries);
}

// A failed load is reported together with its entries and then gives a default view, so the
// remaining rows still run and an empty document is never dereferenced. A row that expects the
// default view still fails in that case, through the EXPECT_TRUE.
InitialView read_from(const std::string& entries) {
    const auto bytes = pdf_with_catalog(entries);
    auto document = cos::load_document(std::make_shared<const cos::Bytes>(bytes),
                                       cos::OpenCredentials::password(), 1 << 20);
    EXPECT_TRUE(document) << entries;
    return document ? organize::read_initial_view(*document) : InitialView{};
}

// Builds the complete expected view, so a row also checks the fields its catalog entries do not
// mention. Those stand at a zoom of 100 percent and page 0.
InitialView view_of(Mode mode, Layout layout, View open_view, double zoom, std::uint64_t page,
                    bool full_screen = false) {
    InitialView view;
    view.page_mode = mode;
    view.page_layout = layout;
    view.open_view = open_view;
    view.zoom_percent = zoom;
    view.open_page = page;
    view.full_screen = full_screen;
    return view;
}

// The zoom of an /XYZ destination picks the open view: 1 gives ActualSize, 2.5 gives Zoom with 250
// percent, and 0 or a missing zoom gives Default. The page is taken over in all of these cases.
TEST(InitialView, ReadFromTheCatalog) {
    struct Case {
        std::string entries;
        InitialView expected;
    };
    // Unknown names and values of the wrong type fall back to the default: /Nonsense gives
    // Layout::Default, and a string in place of the mode name changes nothing. /FullScreen is read
    // as the full_screen flag beside UseNone. A page that cannot be found, such as `99 0 R` or -3,
    // becomes page 0 but keeps its FitPage. A named destination, a script, an empty array or a
    // bare number leaves the whole view at its default.
    const Case cases[] = {
        {"", {}},
        {"/PageMode /UseThumbs /PageLayout /TwoColumnRight",
         view_of(Mode::UseThumbs, Layout::TwoColumnRight, View::Default, 100, 0)},
        {"/PageMode /UseOC /PageLayout /Nonsense",
         view_of(Mode::UseOC, Layout::Default, View::Default, 100, 0)},
        {"/PageMode /FullScreen",
         view_of(Mode::UseNone, Layout::Default, View::Default, 100, 0, true)},
        {"/PageMode (UseThumbs)", {}},
        {"/OpenAction [12 0 R /XYZ null null 1]",
         view_of(Mode::UseNone, Layout::Default, View::ActualSize, 100, 4)},
        {"/OpenAction [8 0 R /XYZ 0 0 2.5]",
         view_of(Mode::UseNone, Layout::Default, View::Zoom, 250, 2)},
        {"/OpenAction [12 0 R /XYZ 0 0 0]",
         view_of(Mode::UseNone, Layout::Default, View::Default, 100, 4)},
        {"/OpenAction [12 0 R /XYZ 0 0]",
         view_of(Mode::UseNone, Layout::Default, View::Default, 100, 4)},
        {"/OpenAction << /S /GoTo /D [6 0 R /FitBH 0] >>",
         view_of(Mode::UseNone, Layout::Default, View::FitVisible, 100, 1)},
        {"/OpenAction [6 0 R /FitH 5]",
         view_of(Mode::UseNone, Layout::Default, View::FitWidth, 100, 1)},
        {"/OpenAction [6 0 R /FitV 5]",
         view_of(Mode::UseNone, Layout::Default, View::FitHeight, 100, 1)},
        {"/OpenAction [99 0 R /Fit]",
         view_of(Mode::UseNone, Layout::Default, View::FitPage, 100, 0)},
        {"/OpenAction [3 /Fit]", view_of(Mode::UseNone, Layout::Default, View::FitPage, 100, 3)},
        {"/OpenAction [-3 /Fit]", view_of(Mode::UseNone, Layout::Default, View::FitPage, 100, 0)},
        {"/OpenAction [6 0 R /FitR 0 0 10 10]",
         view_of(Mode::UseNone, Layout::Default, View::Default, 100, 1)},
        {"/OpenAction << /S /GoTo /D (chapter) >>", {}},
        {"/OpenAction << /S /JavaScript /JS (app.alert(1)) >>", {}},
        {"/OpenAction []", {}},
        {"/OpenAction 42", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_from(c.entries), c.expected) << c.entries;
}

// Each test starts with its own default app, while tabs pile up inside a test. Both view() and
// apply_initial_view look at the last tab, so the loops need no clean-up between rows.
struct NewTab : ::testing::Test {
    App app = default_app();

    // A tab of twelve pages, added (and made active) as a new document.
    void add(bool activate) {
        // No file is parsed: twelve equal page summaries are enough to give the tab its page
        // count, against which the open page is checked.
        engine::Session session;
        session.file_name = "a.pdf";
        session.structure.inspected.pages.resize(
            12, inspect::SummaryPage{"", {0, 0, 200, 100}, {200, 100}, 0});
        ASSERT_TRUE(add_document_tab(area_scope(app), "a.pdf", std::nullopt, 1, std::move(session),
                                     activate));
    }
    // Looks the last tab up on each call, so it follows every add() instead of staying with an
    // older tab.
    const ViewState& view() const { return app.documents.tabs.back().view; }
};

// The tabs are added in the background, which shows that the layout is applied whether or not the
// tab is active. The Default row records what a new tab starts with: one page across, continuous,
// no cover page.
TEST_F(NewTab, LayoutFollowsTheDocument) {
    struct Case {
        Layout layout;
        bool two_up, continuous, cover;
    };
    const Case cases[] = {
        {Layout::Default, false, true, false},      {Layout::SinglePage, false, false, false},
        {Layout::OneColumn, false, true, false},    {Layout::TwoPageLeft, true, false, false},
        {Layout::TwoColumnLeft, true, true, false}, {Layout::TwoPageRight, true, false, true},
        {Layout::TwoColumnRight, true, true, true},
    };
    for (const Case& c : cases) {
        add(false);
        apply_initial_view(app.documents, app.workspace,
                           view_of(Mode::UseNone, c.layout, View::Default, 100, 0));
        const int kind = static_cast<int>(c.layout);
        EXPECT_EQ(view().two_up, c.two_up) << kind;
        EXPECT_EQ(view().continuous, c.continuous) << kind;
        EXPECT_EQ(view().cover_page, c.cover) << kind;
    }
}

// Starting from 0.5 and FitWidth makes visible what each row changed. The fit rows replace the
// mode and keep 0.5, Default keeps both, and the explicit zooms switch to Custom. A wish for 1e9
// percent is the factor 1e7 and is held at kMaxZoom.
TEST_F(NewTab, OpenViewSetsTheZoom) {
    struct Case {
        View open_view;
        double percent;
        ZoomMode mode;
        float zoom;
    };
    const Case cases[] = {
        {View::ActualSize, 100, ZoomMode::Custom, 1.0f},
        {View::Zoom, 250, ZoomMode::Custom, 2.5f},
        {View::Zoom, 1e9, ZoomMode::Custom, kMaxZoom},
        {View::FitPage, 100, ZoomMode::FitPage, 0.5f},
        {View::FitVisible, 100, ZoomMode::FitPage, 0.5f},
        {View::FitWidth, 100, ZoomMode::FitWidth, 0.5f},
        {View::FitHeight, 100, ZoomMode::FitHeight, 0.5f},
        {View::Default, 100, ZoomMode::FitWidth, 0.5f},
    };
    for (const Case& c : cases) {
        // The defaults have to be set before add(), because the new tab takes its zoom and mode
        // from them.
        app.documents.default_view.zoom = 0.5f;
        app.documents.default_view.zoom_mode = ZoomMode::FitWidth;
        add(true);
        apply_initial_view(app.documents, app.workspace,
                           view_of(Mode::UseNone, Layout::Default, c.open_view, c.percent, 0));
        const int kind = static_cast<int>(c.open_view);
        EXPECT_EQ(view().zoom_mode, c.mode) << kind;
        EXPECT_FLOAT_EQ(view().zoom, c.zoom) << kind;
    }
}

// Going to the open page counts as a jump, so the back history then holds page 0 and the user can
// return to the start. Where no jump happens the history stays empty.
TEST_F(NewTab, OpenPageIsVisitedWithTheFirstPageInHistory) {
    struct Case {
        std::uint64_t page;
        std::uint64_t current;
        std::vector<std::uint64_t> history;
    };
    // 11 is the last of the twelve pages and 12 the first one beyond them. The huge last value
    // checks that a page number far out of range is ignored as well.
    const Case cases[] = {{4, 4, {0}}, {0, 0, {}}, {11, 11, {0}}, {12, 0, {}}, {1u << 31, 0, {}}};
    for (const Case& c : cases) {
        add(true);
        apply_initial_view(app.documents, app.workspace,
                           view_of(Mode::UseNone, Layout::Default, View::Default, 100, c.page));
        EXPECT_EQ(view().current_page, c.current) << c.page;
        EXPECT_EQ(view().back_history, c.history) << c.page;
    }
}

TEST_F(NewTab, PageModeAndFullScreenOnlyForTheActiveTab) {
    // The background case has to come first, while no panel is open and no full-screen request is
    // pending; the later steps change both.
    add(false);
    apply_initial_view(app.documents, app.workspace,
                       view_of(Mode::UseThumbs, Layout::Default, View::Default, 100, 0, true));
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel) << "a tab in the background leaves the panel";
    EXPECT_FALSE(app.documents.full_screen_request);

    // UseNone has no row here because it maps to no panel and leaves the current one open.
    const std::pair<Mode, std::uint8_t> panels[] = {{Mode::UseOutlines, kBookmarksPanel},
                                                    {Mode::UseThumbs, kPagesPanel},
                                                    {Mode::UseAttachments, kAttachmentsPanel},
                                                    {Mode::UseOC, kLayersPanel}};
    for (const auto& [mode, panel] : panels) {
        app.workspace.side_panel = kCommentsPanel;  // shown already: the document's mode still wins
        add(true);
        apply_initial_view(app.documents, app.workspace,
                           view_of(mode, Layout::Default, View::Default, 100, 0));
        EXPECT_EQ(app.workspace.side_panel, panel) << static_cast<int>(mode);
    }

    // No tab is added for this call: it works again on the last tab of the loop, which is still
    // the active one, and that tab's id must end up in the request.
    apply_initial_view(app.documents, app.workspace,
                       view_of(Mode::UseNone, Layout::Default, View::Default, 100, 0, true));
    EXPECT_EQ(app.documents.full_screen_request, app.documents.tabs.back().document_id);
    EXPECT_FALSE(app.chrome.full_screen) << "the full-screen prompt asks first";
}

// apply_initial_view is not called here. The rows check the panel that add_document_tab picks by
// itself, which is the choice a page mode later replaces. Comments win over bookmarks, and a
// background tab, a panel closed by the user or Read mode leaves no panel open.
TEST_F(NewTab, SidePanelFollowsTheContentOnActivation) {
    struct Case {
        const char* what;
        bool comments, bookmarks, activate, closed_by_user;
        WorkspaceMode default_mode;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"comments", true, true, true, false, WorkspaceMode::All, kCommentsPanel},
        {"only bookmarks", false, true, true, false, WorkspaceMode::All, kBookmarksPanel},
        {"neither", false, false, true, false, WorkspaceMode::All, kNoSidePanel},
        {"not activated", true, true, false, false, WorkspaceMode::All, kNoSidePanel},
        {"closed by the user", true, true, true, true, WorkspaceMode::All, kNoSidePanel},
        {"Read mode", true, true, true, false, WorkspaceMode::Read, kNoSidePanel},
    };
    for (const Case& c : cases) {
        // A new app for each row keeps a panel opened by one row from being counted in the next.
        App fresh = default_app();
        fresh.workspace.right_panel_closed = c.closed_by_user;
        fresh.workspace.default_mode = c.default_mode;
        engine::Session session;
        // A single default-made entry is enough for the tab to count as having comments or
        // bookmarks.
        if (c.comments) session.structure.inspected.comments.emplace_back();
        if (c.bookmarks) session.structure.inspected.outline.emplace_back();
        ASSERT_TRUE(add_document_tab(area_scope(fresh), "a.pdf", std::nullopt, 1,
                                     std::move(session), c.activate));
        EXPECT_EQ(fresh.workspace.side_panel, c.expected) << c.what;
    }
}

// Runs the whole way from the bytes of a file to the tab, so it also covers the reading of the
// catalog and the call that applies it. `12 0 R` is page 4, and the /XYZ zoom of 2 ends as the
// factor 2.0.
TEST(InitialView, ARealDocumentOpensAtItsOpenActionPage) {
    App app = default_app();
    const auto bytes = pdf_with_catalog(
        "/PageLayout /TwoColumnLeft /OpenAction [12 0 R /XYZ null null 2] /PageMode /UseOutlines");
    ASSERT_EQ(open_with_password(area_scope(app), "a.pdf", std::nullopt,
                                 std::make_shared<const cos::Bytes>(bytes), std::nullopt, true),
              std::nullopt);
    // This has to be an ASSERT, since the next line indexes the first tab.
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const ViewState& view = app.documents.tabs[0].view;
    EXPECT_EQ(view.current_page, 4u);
    EXPECT_EQ(view.back_history, std::vector<std::uint64_t>{0});
    EXPECT_TRUE(view.two_up && view.continuous);
    EXPECT_FLOAT_EQ(view.zoom, 2.0f);
    EXPECT_EQ(app.workspace.side_panel, kBookmarksPanel);
}

}  // namespace
}  // namespace ts::ui
