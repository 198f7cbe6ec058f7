/*
 * Puts drafts straight into a tab's record and finishes them with commit_text_box, without drawing
 * any widgets. The tests then compare its result with the draft left in the tab, the added items
 * in the document, the notice and, in one case, the saved bytes. Most use the one-page fixture;
 * the back history test builds its own app with two tabs of three pages.
 */
#include "ui/editing/text_box_commit.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/added_items.hpp"
#include "engine/engine.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// One 200 × 100 page with a real document behind it.
struct TextBoxes : ::testing::Test {
    // Declared before app, which refers into it and so needs it built first.
    testing::OnePageApp doc;
    App& app = doc.app;

    // Builds a box from x 10 to 190 and 20 high, so a top of 90 gives {10, 70, 190, 90}. The edit
    // count, and for an existing item its present spec, are taken at the time of the call. A draft
    // meant to go stale must therefore be built before the edits that overtake it.
    TextBoxDraft draft(std::string text, edit::StandardFamily family, double top,
                       std::optional<std::uint64_t> existing = std::nullopt) {
        TextBoxDraft d;
        d.existing = existing;
        d.spec.text = std::move(text);
        d.spec.family = family;
        d.spec.rect = {10, top - 20, 190, top};
        d.opened_at_edit = doc.session().edit_count;
        if (existing) d.opened_spec = listed(*existing);
        return d;
    }
    // Replaces a draft still open from an earlier commit, so a refused one doesn't have to be
    // cleared first.
    bool commit(TextBoxDraft d) {
        tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft = std::move(d);
        return commit_text_box(edit_scope(app), 0);
    }
    std::vector<edit::AddedItem> items() { return edit::added_items(*doc.session().document); }
    // An ordinal past the end or an item that isn't text throws, which fails the test at once.
    TextBoxSpec listed(std::uint64_t ordinal) {
        return std::get<edit::AddedText>(items().at(ordinal).content);
    }
    // A failed save is recorded as a test failure and gives empty bytes, so the caller can go on.
    cos::Bytes saved() {
        auto bytes = cos::save_document(*doc.session().document, cos::SaveOptions{});
        EXPECT_TRUE(bytes);
        return bytes ? *bytes : cos::Bytes{};
    }
};

TEST_F(TextBoxes, TwoFamiliesSaveTheirTextsAndAnUndoneEditSavesTheSameFile) {
    ASSERT_TRUE(commit(draft("Hello Helvetica", edit::StandardFamily::Helvetica, 90)));
    ASSERT_TRUE(commit(draft("Hello Courier", edit::StandardFamily::Courier, 50)));
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    ASSERT_EQ(items().size(), 2u);
    // Page 0 and ordinal 1: the box written last is the one to select.
    EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.item_to_select,
              (std::pair<std::uint64_t, std::uint64_t>{0, 1}));

    const cos::Bytes first = saved();
    // Holds the file on disk while the command reads it. The texts are looked for with a separate
    // PDF reader, so the test needs mutool on the machine.
    const cos::testing::TempFile file(first);
    const auto text =
        cos::testing::run_command("mutool draw -q -F txt -o - " + file.path().string());
    ASSERT_EQ(text.exit_code, 0) << text.output;
    EXPECT_NE(text.output.find("Hello Helvetica"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Hello Courier"), std::string::npos) << text.output;

    // The last argument makes this an edit of ordinal 1, the Courier box, and not a third item.
    ASSERT_TRUE(commit(draft("Changed", edit::StandardFamily::Courier, 50, 1)));
    EXPECT_EQ(listed(1).text, "Changed");
    undo_redo_step(edit_scope(app), true);
    EXPECT_EQ(listed(1).text, "Hello Courier");
    // Compares whole files byte for byte, so nothing of the undone edit may remain in the document
    // and saving must give the same output each time.
    EXPECT_EQ(saved(), first);
}

TEST_F(TextBoxes, RefusedBoxesStayOpenWithTheirText) {
    // NaN compares false with every number, so a plain "size <= 0" test would let it through; zero
    // is the ordinary bad size beside it.
    TextBoxDraft nan_size = draft("size", edit::StandardFamily::Helvetica, 90);
    nan_size.spec.size = std::nan("");
    TextBoxDraft zero_size = nan_size;
    zero_size.spec.size = 0;
    for (const TextBoxDraft& d : {nan_size, zero_size}) {
        EXPECT_FALSE(commit(d)) << d.spec.size;
        ASSERT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
        EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft->spec.text,
                  "size");
        // No edit is counted for a refused box, so the second draft starts from the same document
        // as the first.
        EXPECT_EQ(doc.session().edit_count, 0u);
        EXPECT_TRUE(items().empty());
    }
}

// Whatever the engine makes of a huge text or a far corner, the tab ends
// up with either the item written or the draft still open, never neither.
TEST_F(TextBoxes, HugeTextAndFarCornersEndWrittenOrOpen) {
    TextBoxDraft huge = draft(std::string(100'000, 'x'), edit::StandardFamily::Helvetica, 90);
    TextBoxDraft far = draft("far", edit::StandardFamily::Times, 90);
    // Near 1e12 neighbouring floats lie 65536 apart, so a box 100 wide loses its width if its
    // corners are narrowed to float. Doubles still hold it.
    far.spec.rect = {1e12, 1e12, 1e12 + 100, 1e12 + 20};
    for (const TextBoxDraft& d : {huge, far}) {
        // Counted anew for each draft, because whether the first one added an item is left open.
        const std::size_t before = items().size();
        const bool written = commit(d);
        const auto& open = tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft;
        if (written) {
            EXPECT_FALSE(open);
            ASSERT_EQ(items().size(), before + 1);
            EXPECT_EQ(listed(before).text, d.spec.text);
        } else {
            ASSERT_TRUE(open);
            EXPECT_EQ(open->spec.text, d.spec.text);
            EXPECT_EQ(items().size(), before);
        }
        tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft.reset();
    }
}

TEST_F(TextBoxes, UndrawableTextGoesToItsPageWithTheNotice) {
    // These three bytes are one character in UTF-8, the one the notice must name as U+5B57.
    EXPECT_FALSE(commit(draft("\xE5\xAD\x97", edit::StandardFamily::Helvetica, 90)));
    EXPECT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_NE(app.notice.notice->find("U+5B57"), std::string::npos) << *app.notice.notice;
    EXPECT_EQ(app.documents.tabs[0].view.scroll_request, (ScrollRequest{0, 0.0f}));
    EXPECT_TRUE(items().empty());
}

// The page of the blocked box is gone to as the page field goes to a page:
// capped at the last page, the page left behind on the back history, and
// the box's tab made the active one.
TEST(TextBoxCommit, AnUndrawableBoxGoesToItsPageRecordingTheBackHistory) {
    // The document has three pages, so the last index is 2: page 1 is shown as asked, and page 7
    // is capped to 2.
    const struct {
        std::uint64_t page;
        std::uint64_t shown;
    } cases[] = {{1, 1}, {7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        App app = default_app();
        for (int n = 0; n < 2; ++n) {
            testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(3)));
        }
        // Starts on the other tab, so the switch to tab 1 can be seen. The reference to that tab
        // is taken after both were added, as adding could move them.
        app.documents.active_tab = 0;
        DocumentTab& tab = app.documents.tabs[1];
        TextBoxDraft draft;
        // The edit count of opening is left at its default: the character check returns before the
        // draft is compared with the document.
        draft.page = c.page;
        draft.spec.text = "\xE5\xAD\x97";
        draft.spec.rect = {10, 70, 190, 90};
        tool_record<EditingTabRecord>(tab).added_text.draft = draft;
        EXPECT_FALSE(commit_text_box(edit_scope(app), 1));
        EXPECT_TRUE(tool_record<EditingTabRecord>(tab).added_text.warning) << "blocked";
        EXPECT_EQ(app.documents.active_tab, std::optional<std::size_t>(1));
        EXPECT_EQ(tab.view.current_page, c.shown);
        EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{c.shown, 0.0f}));
        // The view started on page 0, the one entry the jump should leave behind.
        EXPECT_EQ(tab.view.back_history, (std::vector<std::uint64_t>{0}));
    }
}

TEST_F(TextBoxes, ADraftWhoseBoxAnUndoReplacedWritesOnlyWhenFinishedAgain) {
    ASSERT_TRUE(commit(draft("A", edit::StandardFamily::Helvetica, 90)));
    // Built while ordinal 0 is still "A", so it carries that spec and that edit count. After the
    // undo and the next commit the same ordinal names "C".
    const TextBoxDraft open = draft("typed over A", edit::StandardFamily::Helvetica, 90, 0);
    undo_redo_step(edit_scope(app), true);
    ASSERT_TRUE(commit(draft("C", edit::StandardFamily::Courier, 50)));
    ASSERT_EQ(items().size(), 1u);  // ordinal 0 is now "C"
    EXPECT_FALSE(commit(open));
    ASSERT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.warning,
              "The text box changed; finish or cancel");
    EXPECT_EQ(app.notice.notice, "The text box changed; finish or cancel")
        << "also told where the box isn't seen, as for a save";
    // The first finish is refused without writing, so the other box's text is still there.
    EXPECT_EQ(listed(0).text, "C");
    // Finished again, the typed text goes over the box as it is now.
    EXPECT_TRUE(commit_text_box(edit_scope(app), 0));
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    EXPECT_EQ(listed(0).text, "typed over A");
}

}  // namespace
}  // namespace ts::ui
