// Comment Properties: what it finds in the comment list (the comment by its
// key, its tool, its review history), its title, and the window over a real
// comment.
#include "ui/dialogs/comment_props_dialog.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// Leaves the state empty, which makes it an ordinary comment to the lookup, not a review entry.
annot::CommentRecord record(std::size_t page, std::size_t index, const char* subtype,
                            const char* name) {
    annot::CommentRecord r;
    r.page = page;
    r.index = index;
    r.subtype = subtype;
    r.name = name;
    return r;
}

// A reply on page 0 with a state. Its own name is empty, and only the target's name in in_reply_to
// ties it to a comment.
annot::CommentRecord review(std::size_t index, const char* to, const char* state,
                            const char* author) {
    annot::CommentRecord r = record(0, index, "Text", "");
    r.in_reply_to = to;
    r.state = state;
    r.author = author;
    r.modified = "D:20261219101500Z";
    return r;
}

TEST(CommentLookup, TheKeyTheToolAndTheReviewHistory) {
    // Each record's index equals its place in the list. Three of them answer "line", but the one
    // at 2 has no state, and the one at 3 has a state but answers another comment, so only 1 and 4
    // belong in the history.
    std::vector<annot::CommentRecord> records = {
        record(0, 0, "Line", "line"),         review(1, "line", "Accepted", "Ann"),
        record(0, 2, "Text", "note"),  // a plain reply carries no state
        review(3, "other", "Rejected", "Bo"), review(4, "line", "Completed", "Cy"),
    };
    records[2].in_reply_to = "line";
    CommentPropsState state;
    state.page = 0;
    state.index = 0;
    // Only the second end is an arrow, which shows that one is enough.
    state.edited.line_endings = {{annot::LineEnding::None, annot::LineEnding::ClosedArrow}};
    CommentLookup found = look_up_comment(records, state);
    // Compares addresses: the lookup must point at the list's own record, not at a copy.
    ASSERT_EQ(found.comment, &records[0]);
    EXPECT_EQ(found.tool, CommentKind::Arrow) << "a closed-arrow line is the arrow tool";
    ASSERT_EQ(found.history.size(), 2u);
    EXPECT_EQ(found.history[0].state, "Accepted");
    EXPECT_EQ(found.history[0].author, "Ann");
    // The stored date is cut to the minute; the seconds and the time zone are not shown.
    EXPECT_EQ(found.history[0].date, "2026-12-19 10:15");
    EXPECT_EQ(found.history[1].author, "Cy");

    // The record in the list is unchanged, so the switch back to the line tool comes from the
    // edited copy alone.
    state.edited.line_endings.reset();
    EXPECT_EQ(look_up_comment(records, state).tool, CommentKind::Line);

    // A record with page 0 and index 1 exists, but its state rules it out. Without a comment the
    // lookup stops early, so the tool and the history stay empty too.
    state.index = 1;  // a review reply is never the edited comment
    found = look_up_comment(records, state);
    EXPECT_EQ(found.comment, nullptr);
    EXPECT_FALSE(found.tool);
    EXPECT_TRUE(found.history.empty());
}

// The kind is the comments' display name of the subtype, not the comment
// summary's; a callout is a text box by its subtype too.
TEST(CommentPropsWindow, TheTitleNamesTheKindAsTheCommentsListDoes) {
    // Highlight and Line keep the word of their subtype; the other kinds have a display name that
    // differs from it.
    const struct {
        const char* subtype;
        const char* title;
    } cases[] = {
        {"Text", "Note Properties"},           {"Ink", "Drawing Properties"},
        {"Square", "Rectangle Properties"},    {"PolyLine", "Polyline Properties"},
        {"FreeText", "Text box Properties"},   {"Caret", "Insert text Properties"},
        {"Highlight", "Highlight Properties"}, {"Line", "Line Properties"},
    };
    for (const auto& c : cases) EXPECT_EQ(comment_props_title(c.subtype), c.title) << c.subtype;
}

TEST(CommentPropsWindow, ShowsTheCommentAndOkLeavesTheConfirmation) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const engine::DocumentId id =
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(1)));
    app.documents.active_tab = 0;
    annot::NewComment rectangle;
    rectangle.kind = annot::kinds::Rectangle{{10, 10}, {80, 60}};
    // Adding the rectangle is an edit of its own and makes the first of the two undo steps counted
    // at the end.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::AddComment{rectangle}));
    open_comment_properties(app.documents, app.dialogs.comment_props, app.requests, 0, 0);
    ASSERT_TRUE(app.dialogs.comment_props);
    // Draws each tab for two frames, to show that the window stays up on all of them. The plus in
    // the message turns the small integer into an int, so it prints as a number and not as a
    // character.
    for (std::uint8_t tab : {0, 1, 2}) {
        app.dialogs.comment_props->tab = tab;
        frames.frame();
        frames.frame();
        ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr) << +tab;
    }
    // Sets the edited copy directly, as the Locked box would, and leaves every other property
    // alone.
    app.dialogs.comment_props->edited.locked = true;
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // Must match the dialog's own row in labels and order, because the place to click is worked
    // out from it.
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    // OK has to clear both the request that shows the dialog and the state it worked on.
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_FALSE(app.dialogs.comment_props);
    const engine::Session& session = *engine::find_session(app.documents.engine, id);
    // One step for the added rectangle and one for the lock: a single changed property makes a
    // single edit, labelled by what it did.
    ASSERT_EQ(session.undo.size(), 2u);
    EXPECT_EQ(session.undo.back().label.text, "Lock comment");
}

}  // namespace
}  // namespace ts::ui
