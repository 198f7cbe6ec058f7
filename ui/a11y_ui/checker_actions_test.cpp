// What the checker panel's host does with each action, on real documents:
// the fixes (checked with pdfinfo and qpdf after a save), skipping a rule,
// going to a finding's page and revealing its tag in the Tags panel.
#include "ui/a11y_ui/checker_actions.hpp"

#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "base/white_space.hpp"
#include "engine/save_session.hpp"
#include "ui/a11y_ui/testing/checker_files.hpp"
#include "ui/a11y_ui/testing/checker_wait.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/tags_ui/tags_panel.hpp"
#include "ui/tags_ui/testing/tagged_pdf.hpp"

namespace ts::ui {
namespace {

using a11y::RuleStatus;

// Each test gets its own App, so documents, choices, skips and notices never carry over from one
// test to the next. The scope is built again for every call and refers into that App, so a test
// can change the App directly and the next action sees it.
struct CheckerHost : ::testing::Test {
    App app = default_app();
    AccessibilityScope scope() { return accessibility_scope(app); }
    AccessibilityPanelState& panel() { return app.panels.accessibility.panel; }
    // The action, and a check it starts taken in as the frames take it.
    void act(const AccessibilityPanelAction& action) {
        // Actions that start no check go through the same wait, which lets a test assert
        // afterwards that no new results arrived.
        carry_out_accessibility_action(scope(), action);
        EXPECT_TRUE(testing::check_taken(app)) << "the check never ended";
    }
    // This is the document of the last tab opened, not of the active tab. It needs at least one
    // open tab, since neither the tab list nor the session pointer is tested first.
    engine::Session& session() {
        return *session_of(app.documents, app.documents.tabs.back().document_id);
    }
};

// A title holding only a space counts as blank, so rule 5 fails at first. The fix takes the title
// from the file name without its extension, here "Annual plan" from "Annual plan.pdf".
TEST_F(CheckerHost, FixingABlankTitleSetsTheFileNameShowsItAndChecksAgain) {
    testing::open_well_made(app, "Annual plan.pdf", " ");
    run_accessibility_check(scope());
    ASSERT_TRUE(testing::check_taken(app));
    ASSERT_EQ((*panel().results)[5].status, RuleStatus::Failed);
    // Counting undo steps before the fix shows that the title and the display setting are undone
    // together: exactly one step is added, though the saved file shows both changes.
    const std::size_t steps = session().undo.size();

    act(checker_action::Fix{5});
    EXPECT_EQ(session().undo.size(), steps + 1);
    EXPECT_EQ((*panel().results)[5].status, RuleStatus::Passed) << "checked again";
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(*app.requests.dialog, (DialogKind{Dialog::Properties, 0}));

    // The document is written out and read back with other programs, so the test covers what ends
    // up in the file and not just the session's own view of it.
    const auto saved = engine::save_rewritten(app.documents.engine, session().id);
    ASSERT_TRUE(saved) << saved.error().message();
    const auto info = a11y::testing::read_with("pdfinfo", **saved);
    const std::size_t title = info.output.find("Title:");
    ASSERT_NE(title, std::string::npos) << info.output;
    const std::size_t end = info.output.find('\n', title);
    // "Title:" is six characters long, so the value starts at title + 6 and runs for end - title -
    // 6 characters up to the line's end. Trimming removes the padding pdfinfo puts before the
    // value.
    EXPECT_EQ(base::trim_white_space(info.output.substr(title + 6, end - title - 6)),
              "Annual plan");
    const auto json = a11y::testing::read_with("qpdf --json", **saved);
    EXPECT_NE(json.output.find("\"/DisplayDocTitle\": true"), std::string::npos);
}

TEST_F(CheckerHost, TheLanguageFixOpensTheAdvancedTabAndChangesNothing) {
    testing::open_untagged_pages(app, 1);
    run_accessibility_check(scope());
    ASSERT_TRUE(testing::check_taken(app));
    const std::size_t steps = session().undo.size();
    // The language can't be derived from the file, so this fix only asks for the Properties
    // dialog, with 4 where the title fix passes 0. With no edit made there is no undo step, and
    // the stored result stays failed.
    act(checker_action::Fix{4});
    EXPECT_EQ(session().undo.size(), steps);
    EXPECT_EQ(*app.requests.dialog, (DialogKind{Dialog::Properties, 4}));
    EXPECT_EQ((*panel().results)[4].status, RuleStatus::Failed) << "until the next check";
}

TEST_F(CheckerHost, ARefusedFixShowsTheEnginesTextAndNeitherChecksNorOpensADialog) {
    testing::open_untagged_pages(app, 1);
    run_accessibility_check(scope());
    ASSERT_TRUE(testing::check_taken(app));
    (*panel().results)[2].findings.clear();  // marks the stored result
    // The check has left its own notice. Clearing it makes sure that the text compared below comes
    // from the refused fix.
    app.notice.notice.reset();
    act(checker_action::Fix{2});
    EXPECT_EQ(app.notice.notice, "\"Document is tagged PDF\" has no automatic fix");
    // A new check would have stored a fresh result with findings for rule 2, so the emptied list
    // is the proof that none ran.
    EXPECT_TRUE((*panel().results)[2].findings.empty()) << "not checked again";
    EXPECT_FALSE(app.requests.dialog);
}

TEST_F(CheckerHost, TheTabOrderFixSetsStructureOrderOnEveryPage) {
    testing::open_untagged_pages(app, 2);
    run_accessibility_check(scope());
    ASSERT_TRUE(testing::check_taken(app));
    const std::size_t steps = session().undo.size();
    act(checker_action::Fix{10});
    // Both pages change in a single undo step, so one undo takes back the whole fix.
    EXPECT_EQ(session().undo.size(), steps + 1);
    EXPECT_FALSE(app.requests.dialog) << "only the title fix opens Properties";
    const auto saved = engine::save_rewritten(app.documents.engine, session().id);
    ASSERT_TRUE(saved);
    const auto json = a11y::testing::read_with("qpdf --json", **saved);
    std::size_t tabs = 0;
    // Each page with structure order has one such entry in the JSON, so two pages give two
    // matches. The search resumes one character past the last match, or it would find the same one
    // forever.
    for (std::size_t at = json.output.find("\"/Tabs\": \"/S\""); at != std::string::npos;
         at = json.output.find("\"/Tabs\": \"/S\"", at + 1))
        ++tabs;
    EXPECT_EQ(tabs, 2u);
}

TEST_F(CheckerHost, OptionsAndReportActionsRunTheirCommands) {
    testing::open_untagged_pages(app, 1);
    act(checker_action::OpenOptions{});
    EXPECT_EQ(*app.requests.dialog, (DialogKind{Dialog::AccessibilityOptions, 0}));
    app.requests.dialog.reset();
    // No check has run on this document yet, so checking again must also work as a first check.
    act(checker_action::CheckAgain{});
    EXPECT_TRUE(panel().results);
}

TEST_F(CheckerHost, AFindingsPageIsShownAndThePageLeftRecorded) {
    testing::open_untagged_pages(app, 4);
    // Pages are 0-based here: 2 is the third of the four pages. The view starts on page 0, which
    // is therefore the one entry expected in the back history.
    act(checker_action::GoToPage{2, std::nullopt});
    const ViewState& view = app.documents.tabs[0].view;
    EXPECT_EQ(view.current_page, 2u);
    EXPECT_EQ(view.back_history, std::vector<std::uint64_t>{0});
}

TEST_F(CheckerHost, ATagIsRevealedInTheTagsPanelUnlessItsEditorHoldsUnsavedTexts) {
    const engine::DocumentId id = testing::open_checker_file(
        app, engine::testing::shared(testing::tagged_pdf()), "tagged.pdf");
    TagsPanelState& tags = app.panels.tags_panel;
    // A search text or a collapsed parent could keep the revealed tag out of sight. Both are set
    // beforehand so that the test sees them cleared.
    tags.search = "fig";
    tags.collapsed.insert(cos::Reference{5, 0});
    act(checker_action::RevealTag{0, std::nullopt, cos::Reference{8, 0}});
    EXPECT_EQ(tags.selected, (cos::Reference{8, 0}));
    EXPECT_EQ(tags.document, id);
    EXPECT_TRUE(tags.search.empty());
    EXPECT_TRUE(tags.collapsed.empty());
    EXPECT_EQ(app.workspace.side_panel, static_cast<std::uint8_t>(SidePanel::Tags));

    // Unsaved texts of the selected tag: only the notice, even for that tag.
    tags.edited.title = "typed, not saved";
    // The first reveal left the Tags panel open. Closing it here makes it visible if a refused
    // reveal were to open it again.
    app.workspace.side_panel = kNoSidePanel;
    // Tag 8 is the one already selected and tag 9 is another. Both are refused, so the unsaved
    // texts alone decide, not whether the selection would change.
    for (const cos::Reference tag : {cos::Reference{9, 0}, cos::Reference{8, 0}}) {
        app.notice.notice.reset();
        act(checker_action::RevealTag{0, std::nullopt, tag});
        EXPECT_EQ(app.notice.notice, "Save or revert changes before selecting another tag.");
        EXPECT_EQ(tags.selected, (cos::Reference{8, 0}));
        EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    }
}

TEST_F(CheckerHost, ATagNoLongerInTheTreeOnlyMovesToItsPage) {
    testing::open_untagged_pages(app, 3);
    // No tag has the reference 77 0, so only the page of the action is left to act on. The
    // selection and the side panel stay untouched.
    act(checker_action::RevealTag{2, std::nullopt, cos::Reference{77, 0}});
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 2u);
    EXPECT_FALSE(app.panels.tags_panel.selected);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    // With neither a known tag nor a page there is nowhere to go, and the view stays on page 2,
    // where the step before left it.
    act(checker_action::RevealTag{std::nullopt, std::nullopt, cos::Reference{77, 0}});
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 2u);
}

TEST_F(CheckerHost, WithoutAnActiveTabTheActionsDoNothing) {
    testing::open_untagged_pages(app, 3);
    // The tab itself stays open, so its view can still be read below. With an active tab, these
    // actions would open Properties and leave page 0, as the tests above show.
    app.documents.active_tab.reset();
    act(checker_action::Fix{4});
    act(checker_action::GoToPage{2, std::nullopt});
    act(checker_action::RevealTag{2, std::nullopt, cos::Reference{1, 0}});
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 0u);
    EXPECT_FALSE(app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
