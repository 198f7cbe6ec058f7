// Duplicate Field and Replace Pages: the pages each names, the clamps,
// messages and page-count colour of Replace Pages, and OK kept disabled
// while it would do nothing.
#include "ui/dialogs/page_choice_dialogs.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using Pages = std::vector<std::uint64_t>;

// The first case has the range 1 to 1 but wants three pages, so the all flag must override the
// range. The empty results cover a from past the last page (5 of 3, 7 of 6) and a from of 0.
TEST(DuplicateFieldPages, AllPagesOrTheRangeCutAtTheLastPage) {
    struct Case {
        std::uint8_t all;
        std::uint64_t from, to, count;
        Pages want;
    } cases[] = {
        {1, 1, 1, 3, {0, 1, 2}}, {0, 2, 9, 3, {1, 2}}, {0, 5, 9, 3, {}},
        {0, 4, 9, 6, {3, 4, 5}}, {0, 7, 9, 6, {}},     {0, 0, 3, 6, {}},
    };
    for (const Case& c : cases) {
        const DuplicateFieldState state{"f", c.all, c.from, c.to};
        EXPECT_EQ(duplicate_field_pages(state, c.count), c.want) << c.from << ".." << c.to;
    }
}

// Reuses one state through all the steps, so each block depends on the values the previous clamps
// left behind.
TEST(ReplaceRanges, SelectionOrTypedRangeAgainstTheReplacementLength) {
    ReplacePagesState state;
    state.target_pages = {1, 2, 4};  // pages 2, 3 and 5 selected
    // The range 2 to 5 spans four pages but the selection has three, so a count of 3 shows which
    // of the two was used. The last start is then 8 - 3 + 1 = 6.
    state.replace_from = 2;
    state.replace_to = 5;
    state.replacement_page_count = 8;
    ReplaceCounts counts = clamp_replace_ranges(state, 10);
    EXPECT_EQ(counts.pages, 3u) << "the selection while the range was not edited";
    EXPECT_EQ(counts.last_start, 6u);

    // With the edited flag set the selection is ignored and 2 to 6 counts as 6 - 2 + 1 = 5 pages.
    state.replace_to = 6;
    state.replace_range_edited = true;
    counts = clamp_replace_ranges(state, 10);
    EXPECT_EQ(counts.pages, 5u);

    // Back to the selection: three pages against a file of two. The start of 2 must fall back to
    // 1, the only start offered when the file is too short.
    state.replacement_page_count = 2;
    state.replace_range_edited = false;
    state.replace_start = 2;
    counts = clamp_replace_ranges(state, 10);
    EXPECT_FALSE(counts.enough);
    EXPECT_EQ(counts.last_start, 1u);
    EXPECT_EQ(state.replace_start, 1u);

    // One page from a file of two leaves 2 - 1 + 1 = 2 possible starts.
    state.replace_range_edited = true;
    state.replace_from = state.replace_to = 3;
    counts = clamp_replace_ranges(state, 10);
    EXPECT_TRUE(counts.enough) << "one page fits";
    EXPECT_EQ(counts.last_start, 2u) << "starts 1 and 2 offered";

    // Both ends lie past a document of 6 pages, so to is cut to 6 and from follows it.
    state.replace_from = 9;
    state.replace_to = 12;
    clamp_replace_ranges(state, 6);
    EXPECT_EQ(state.replace_to, 6u) << "the document shrank";
    EXPECT_EQ(state.replace_from, 6u);
}

// "of 9" (the document's pages) and "of 8" (the replacement file's) are the
// only texts with those digits; the fields and "to 1" show 1.
TEST(ReplaceRanges, ThePageCountsAreInTheSecondaryTextColour) {
    testing::WidgetFrame ui;
    const ThemePalette& palette = light_palette();
    ReplacePagesState state;
    state.replacement_name = "new.pdf";
    // One target page and a start of 1 make the end 1, which keeps the digits 8 and 9 out of the
    // rest of the text.
    state.target_pages = {0};
    state.replacement_page_count = 8;
    DialogFrame outcome;
    ui.frame([&] { replace_pages_body(state, 9, outcome, palette); });
    ui.frame([&] { replace_pages_body(state, 9, outcome, palette); });
    const FontRef body = font_for(ui.context(), FontId{});
    for (const ImWchar digit : {u'9', u'8'}) {
        const std::vector<testing::DrawnGlyph> drawn = testing::drawn_glyphs(body, digit);
        // Must be a fatal check, since the next line reads element 0. A count of one also shows
        // that the colour belongs to the page count and not to another text with that digit.
        ASSERT_EQ(drawn.size(), 1u) << char(digit);
        EXPECT_EQ(drawn[0].color, to_imgui(palette.text_secondary)) << char(digit);
    }
}

// Runs the dialogs in a whole app with one open three-page document. SetUp adds the text field
// "Name" through apply_edit, so the undo list starts with one step: a size of 1 means that a test
// changed nothing, and 2 means one new step.
class PageChoiceDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        id = engine::testing::open_in(app.documents.engine,
                                      engine::testing::shared(engine::testing::text_pages(3)));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
        ASSERT_TRUE(apply_edit(
            edit_scope(app),
            engine::edits::AddField{"Name", {forms::NewFieldKind::Text{}}, 0, {10, 10, 90, 30}}));
    }
    // Button 0 is OK and 1 is Cancel. The click position is worked out from these labels and their
    // order, so they must match the footer the dialogs draw.
    void click(std::size_t button) {
        const std::string ok(tr("OK")), cancel(tr("Cancel"));
        const RowButton buttons[] = {{ok, true}, {cancel, false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, button));
    }
    void show() {
        frames.frame();
        frames.frame();
    }
    // Looks the session up by id on each call instead of keeping a reference across edits. The
    // document must be open, as the result is dereferenced unchecked.
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // Must be declared before app, which is a reference into it; members are initialised in the
    // order of declaration.
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;
};

// The opener takes 3 as the upper limit from the tab's pages. Although the field goes onto several
// pages, the undo list grows by just one, from the step of SetUp to 2.
TEST_F(PageChoiceDialogs, DuplicateFieldCopiesOntoEveryPageAsOneStep) {
    open_duplicate_field(app.documents, app.dialogs, app.requests, "Name");
    EXPECT_EQ(app.dialogs.property_dialogs.duplicate_field.to, 3u);
    show();
    click(0);
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_FALSE(app.dialogs.property_dialogs.duplicate_field.name) << "cleared by the step";
    ASSERT_EQ(session().undo.size(), 2u) << (app.notice.notice ? *app.notice.notice : "");
    EXPECT_EQ(session().undo.back().label.text, "Duplicate field");
}

// The dialog body itself only raises to up to from, so pulling 7 and 9 back to 3 is the work of
// the range row with the page count it is given.
TEST_F(PageChoiceDialogs, ALeftOverRangeIsPulledIntoTheDocument) {
    open_duplicate_field(app.documents, app.dialogs, app.requests, "Name");
    app.dialogs.property_dialogs.duplicate_field.all = 0;
    app.dialogs.property_dialogs.duplicate_field.from = 7;  // left over from a longer document
    app.dialogs.property_dialogs.duplicate_field.to = 9;
    show();
    EXPECT_EQ(app.dialogs.property_dialogs.duplicate_field.from, 3u);
    EXPECT_EQ(app.dialogs.property_dialogs.duplicate_field.to, 3u);
}

// Without an active tab there is no page to list even with all pages chosen, so the click on OK
// must leave the dialog request set. Cancel is then clicked to show that the dialog can still be
// left.
TEST_F(PageChoiceDialogs, WithNoPageToCopyOntoOkStaysDisabled) {
    app.documents.active_tab.reset();
    app.dialogs.property_dialogs.duplicate_field = DuplicateFieldState{"Name", 1, 1, 1};
    app.requests.dialog = DialogKind{Dialog::DuplicateField, 0};
    show();
    click(0);
    EXPECT_TRUE(app.requests.dialog) << "an edit copying nothing is never built";
    EXPECT_EQ(session().undo.size(), 1u);
    click(1);
    EXPECT_FALSE(app.requests.dialog);
}

// No field is called "Gone", but the dialog cannot tell, so OK builds the edit and closes. The
// refusal comes from applying it: the undo list keeps its one step and the notice names the field.
TEST_F(PageChoiceDialogs, AFieldRemovedMeanwhileGivesTheRefusalAndChangesNothing) {
    open_duplicate_field(app.documents, app.dialogs, app.requests, "Gone");
    show();
    click(0);
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(session().undo.size(), 1u);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_NE(app.notice.notice->find("Gone"), std::string::npos) << *app.notice.notice;
}

TEST_F(PageChoiceDialogs, ReplacePagesWithATooShortFileDisablesOk) {
    ReplacePagesState state;
    state.replacement_name = "new.pdf";
    state.target_pages = {0, 1, 2};
    state.replace_from = 1;
    state.replace_to = 3;
    state.replacement_page_count = 2;
    state.replacement = engine::testing::shared(engine::testing::text_pages(2));
    // Bound to the current edit count, so a changed document cannot be the reason here; OK is
    // disabled only because three target pages face a file of two.
    state.binding = {PickBinding::Tag::Bound, id, session().edit_count};
    app.dialogs.tool_dialogs.replace_pages = state;
    app.requests.dialog = DialogKind{Dialog::ReplacePages, 0};
    show();
    click(0);
    EXPECT_TRUE(app.requests.dialog) << "disabled";
    EXPECT_TRUE(app.dialogs.tool_dialogs.replace_pages);
    click(1);
    EXPECT_FALSE(app.requests.dialog) << "Cancel still closes";
    // Cancel never sets confirmed, so the close hook returns before it takes the record out.
    EXPECT_TRUE(app.dialogs.tool_dialogs.replace_pages) << "kept until the next pick";
}

// The records are still in their default state here, as no opener or file pick has run. One frame
// per kind must be enough to withdraw the request.
TEST_F(PageChoiceDialogs, WithoutTheirStatesTheWindowsCloseAtOnce) {
    for (const Dialog kind : {Dialog::ReplacePages, Dialog::DuplicateField, Dialog::FieldProps,
                              Dialog::BulkFieldProps, Dialog::LinkProps, Dialog::CommentProps}) {
        app.requests.dialog = DialogKind{kind, 0};
        frames.frame();
        EXPECT_FALSE(app.requests.dialog) << dialog_name(kind);
    }
}

}  // namespace
}  // namespace ts::ui
