// The outcome steps that change properties: which edits a confirmation
// makes, in which order and under which label, one undo step each, and
// the confirmations dropped when the document changed under the dialog.
#include "ui/dialogs/property_outcomes.hpp"

#include <gtest/gtest.h>

#include "annot/comment_style.hpp"
#include "engine/save_session.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {
namespace {

namespace edits = engine::edits;

// The common starting style of the edit tests: each state uses it for both the original and the
// edited side, so the only difference comes from what the test itself changes. Restyling and fill
// are allowed here, so a case that expects no appearance edit has to switch that off itself.
annot::CommentStyle square_style() {
    annot::CommentStyle style;
    style.subtype = "Square";
    style.colour = annot::Rgb{0, 0, 1};
    style.width = 1.0;
    style.can_restyle = true;
    style.takes_fill = true;
    return style;
}

// The kinds of the edits, by their history label's variant index.
std::vector<std::size_t> kinds(const std::vector<engine::DocumentEdit>& list) {
    std::vector<std::size_t> out;
    for (const engine::DocumentEdit& edit : list) out.push_back(edit.index());
    return out;
}

// Wraps a default-made T in the variant and reads its index, so the expected lists name edit types
// and still hold when the variant's alternatives are reordered.
template <class T>
std::size_t kind_of() {
    return engine::DocumentEdit{T{}}.index();
}

// Each case starts from two equal styles, applies one change, and compares the kinds of the
// resulting edits, order included. An empty list means that OK would change nothing.
TEST(CommentPropertyEdits, EachChangeIsOneEditInTheFixedOrder) {
    struct Case {
        const char* name;
        void (*change)(CommentPropsState&);
        std::vector<std::size_t> want;
    };
    const Case cases[] = {
        {"nothing", [](CommentPropsState&) {}, {}},
        {"opacity within a millionth",
         [](CommentPropsState& s) { s.edited.opacity = s.original.opacity - 0.0000005; },
         {}},
        {"opacity",
         [](CommentPropsState& s) { s.edited.opacity = 0.5; },
         {kind_of<edits::SetCommentProperties>()}},
        {"colour now absent is no change",
         [](CommentPropsState& s) { s.edited.colour.reset(); },
         {}},
        {"lock with a colour: colour first",
         [](CommentPropsState& s) {
             // Set in the opposite order to the expected edits: the order comes from
             // comment_property_edits, not from the order in which the fields were touched.
             s.edited.locked = true;
             s.edited.colour = annot::Rgb{1, 0, 0};
         },
         {kind_of<edits::SetCommentProperties>(), kind_of<edits::SetLocked>()}},
        {"unlock comes first",
         [](CommentPropsState& s) {
             // The original is locked too, so the unlock has to come before the author edit; a new
             // lock, in the other cases, comes last.
             s.original.locked = true;
             s.edited.locked = false;
             s.edited.author = "Bea";
         },
         {kind_of<edits::SetLocked>(), kind_of<edits::SetNoteProperties>()}},
        {"fill removed",
         [](CommentPropsState& s) {
             // Only the original has a fill, so its absence on the edited side counts as removing
             // it. An absent colour, by contrast, counts as no change.
             s.original.fill = annot::Rgb{1, 1, 0};
         },
         {kind_of<edits::SetFillColour>()}},
        {"the text, then a lock",
         [](CommentPropsState& s) {
             s.edited.text = "Revised";
             s.edited.locked = true;
         },
         {kind_of<edits::EditComment>(), kind_of<edits::SetLocked>()}},
        {"font size where none was read",
         [](CommentPropsState& s) { s.edited.font_size = 12.0; },
         {kind_of<edits::SetFontSize>()}},
        {"appearance of a kind that can't be restyled",
         [](CommentPropsState& s) {
             // The flag is read from the original style; the edited side still says it can be
             // restyled, and the new colour makes no edit.
             s.original.can_restyle = false;
             s.edited.colour = annot::Rgb{1, 0, 0};
         },
         {}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no change leaks into the next one. The 0 and 3 are the
        // page and the comment's index on it.
        CommentPropsState state{square_style(), square_style(), 0, 3, false, 0, {}};
        c.change(state);
        EXPECT_EQ(kinds(comment_property_edits(state)), c.want) << c.name;
    }
}

// Subject and icon share one SetNoteProperties edit. The author is equal on both sides, so it
// stays absent in the edit instead of being sent as its old value.
TEST(CommentPropertyEdits, OnlyTheChangedTextsAndIconTravel) {
    CommentPropsState state{square_style(), square_style(), 1, 2, false, 0, {}};
    state.original.note_icon = 0;
    state.edited.note_icon = 4;
    state.edited.subject = "Budget";
    const auto list = comment_property_edits(state);
    ASSERT_EQ(list.size(), 1u);
    const auto* note = list.front().as<edits::SetNoteProperties>();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->author);
    EXPECT_EQ(note->subject, "Budget");
    EXPECT_EQ(note->icon, 4);
    EXPECT_EQ(note->page, 1u);
    EXPECT_EQ(note->index, 2u);
}

// Runs the whole path from an opened dialog to the undo list: SetUp adds a rectangle on page 0 and
// opens its properties, a test alters the edited side, and confirm() plays the OK. The index
// returned by the add is kept to reopen the dialog and to read the comment back.
class CommentPropsOutcome : public ::testing::Test {
  protected:
    void SetUp() override {
        index = f.add(annot::kinds::Rectangle{{10, 10}, {80, 60}});
        open_comment_properties(f.app.documents, f.app.dialogs.comment_props, f.app.requests, 0,
                                index);
        ASSERT_TRUE(f.app.dialogs.comment_props);
    }
    // Stands in for a frame in which OK was pressed: the dialog is the requested one, its answer
    // is confirmed and it asks to close. The outcome step then does the real work.
    void confirm() {
        f.app.requests.dialog = DialogKind{Dialog::CommentProps, 0};
        DialogOutcome outcome = fresh_outcome(*f.app.requests.dialog);
        f.app.dialogs.property_dialogs.confirmed = outcome.close_requested = true;
        apply_dialog_outcome(f.app, outcome, false);
    }
    testing::CommentApp f;
    std::uint64_t index = 0;
};

TEST_F(CommentPropsOutcome, OneChangeHasItsOwnLabelAndSeveralAreOneBatch) {
    const std::size_t before = f.session().undo.size();
    f.app.dialogs.comment_props->edited.locked = true;
    confirm();
    EXPECT_FALSE(f.app.dialogs.comment_props) << "taken by the step";
    ASSERT_EQ(f.session().undo.size(), before + 1);
    EXPECT_EQ(f.session().undo.back().label.text, "Lock comment");

    // The first confirmation took the state, so the dialog is opened again; it now reads the
    // comment as locked, which makes the next change an unlock.
    open_comment_properties(f.app.documents, f.app.dialogs.comment_props, f.app.requests, 0, index);
    f.app.dialogs.comment_props->edited.locked = false;
    f.app.dialogs.comment_props->edited.colour = annot::Rgb{1, 0, 0};
    confirm();
    ASSERT_EQ(f.session().undo.size(), before + 2);
    EXPECT_EQ(f.session().undo.back().label.text, "Change comment properties");
    // Read back from the document, since the undo label alone would not show that both edits of
    // the batch, the unlock and the colour, took effect.
    const auto style = annot::read_comment_style(*f.session().document, 0, index);
    ASSERT_TRUE(style);
    EXPECT_FALSE(style->locked);
    EXPECT_EQ(style->colour, (annot::Rgb{1, 0, 0}));
}

// A shift of 0.0000005 is below the tolerance of one millionth, so no edit is made and the undo
// list keeps its length.
TEST_F(CommentPropsOutcome, UntouchedOrWithinAMillionthAddsNoUndoStep) {
    const std::size_t before = f.session().undo.size();
    f.app.dialogs.comment_props->edited.opacity -= 0.0000005;
    confirm();
    EXPECT_EQ(f.session().undo.size(), before);
}

TEST_F(CommentPropsOutcome, MakeDefaultStoresTheLookForTheTool) {
    f.app.dialogs.comment_props->edited.colour = annot::Rgb{0, 1, 0};
    f.app.dialogs.comment_props->make_default = true;
    confirm();
    EXPECT_EQ(tool_style(f.app.comment_tools, CommentKind::Rectangle).color, (Rgb01{0, 1, 0}));
    ASSERT_TRUE(f.app.notice.notice);
    EXPECT_NE(f.app.notice.notice->find("will look like this one"), std::string::npos);
}

// The file is reloaded from bytes just saved from the same document, and the confirmation is still
// refused: the reload itself counts as the change, whatever the content.
TEST_F(CommentPropsOutcome, AReloadWhileTheDialogIsOpenLeavesTheFileAsReloaded) {
    const engine::DocumentId id = f.app.documents.tabs[0].document_id;
    const auto saved = engine::save_rewritten(f.app.documents.engine, id);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(engine::reload_changed_file(f.app.documents.engine, id, *saved));
    // Read after the reload and before the confirmation, so the last check compares with the
    // reloaded comment and not with the dialog's red.
    const auto reloaded = annot::read_comment_style(*f.session().document, 0, index);
    f.app.dialogs.comment_props->edited.colour = annot::Rgb{1, 0, 0};
    f.app.dialogs.comment_props->edited.locked = true;
    confirm();
    EXPECT_EQ(f.app.notice.notice, std::string(kDialogDocumentChanged));
    EXPECT_TRUE(f.session().undo.empty());
    EXPECT_EQ(annot::read_comment_style(*f.session().document, 0, index)->colour, reloaded->colour);
}

// The partial name is trimmed and replaces what follows the last dot: "\tz" turns "a.b" into
// "a.z". A name without a dot is replaced whole, so "x" becomes "y".
TEST(FieldPropertiesOutcome, TheRenamedFieldStaysSelected) {
    const std::pair<const char*, const char*> renames[][2] = {
        {{"a.b.c", " d "}, {"a.b.d", ""}}, {{"x", "y"}, {"y", ""}}, {{"a.b", "\tz"}, {"a.z", ""}}};
    for (const auto& row : renames)
        EXPECT_EQ(renamed_field(row[0].first, row[0].second), row[1].first) << row[0].first;
}

TEST(FieldPropertiesOutcome, AFieldRemovedMeanwhileIsRefusedAndTheStateReleased) {
    testing::CommentApp f;
    FieldPropertiesState state;
    state.full_name = state.name = "gone";
    // Taken before the tooltip is set, so the tooltip differs from the values as opened and the
    // confirmation has something to change.
    keep_as_opened(state);
    state.tooltip = "Hint";
    f.app.dialogs.property_dialogs.field_props = state;
    f.app.requests.dialog = DialogKind{Dialog::FieldProps, 0};
    DialogOutcome outcome = fresh_outcome(*f.app.requests.dialog);
    f.app.dialogs.property_dialogs.confirmed = outcome.close_requested = true;
    apply_dialog_outcome(f.app, outcome, false);
    // A refusal still releases the state; the user learns of it from the notice, which names the
    // field.
    EXPECT_FALSE(f.app.dialogs.property_dialogs.field_props);
    EXPECT_TRUE(f.session().undo.empty());
    ASSERT_TRUE(f.app.notice.notice);
    EXPECT_NE(f.app.notice.notice->find("gone"), std::string::npos) << *f.app.notice.notice;
    EXPECT_FALSE(tool_record<PrepareState>(f.app.documents.tabs[0]).selected);
}

TEST(SharedFieldPropertiesOutcome, AMessageKeepsTheDialogOpenWithItInside) {
    testing::CommentApp f;
    f.app.requests.dialog = DialogKind{Dialog::BulkFieldProps, 0};
    // Unlike the other tests, this sets no close request: the outcome step alone decides whether
    // the dialog stays, and it closes only on success.
    const auto confirm = [&] {
        DialogOutcome outcome = fresh_outcome(*f.app.requests.dialog);
        f.app.dialogs.property_dialogs.confirmed = true;
        apply_dialog_outcome(f.app, outcome, false);
    };
    confirm();
    EXPECT_TRUE(f.app.requests.dialog) << "no state: stays open";

    BulkFieldProperties stale;
    // An id that isn't the open document's, so the state counts as stale. The message goes into
    // the state, where the open dialog can show it.
    stale.document = 9999;
    f.app.dialogs.property_dialogs.bulk_field_props = stale;
    confirm();
    ASSERT_TRUE(f.app.requests.dialog);
    EXPECT_EQ(f.app.dialogs.property_dialogs.bulk_field_props->error,
              "The document changed while you were editing field properties.");

    // With the document's id and its current edit count the same state is valid again, and the
    // confirmation goes through.
    f.app.dialogs.property_dialogs.bulk_field_props->document = f.app.documents.tabs[0].document_id;
    f.app.dialogs.property_dialogs.bulk_field_props->edit_count = f.session().edit_count;
    confirm();
    EXPECT_FALSE(f.app.requests.dialog) << "nothing to change: success closes";
    EXPECT_FALSE(f.app.dialogs.property_dialogs.bulk_field_props) << "released with the dialog";
}

TEST(AltTextOutcome, EditsFollowTheFiguresAndAChangedDocumentDropsThem) {
    AltTextState state;
    state.active = true;
    // Figure 7 has "Chart" against "Chart " and figure 10 has " x " against "x": equal once both
    // sides are trimmed. Figure 8 gains a text and figure 9 is marked decorative, which leaves two
    // edits, in the figures' order.
    state.figures = {
        {7, 0, 0, {}, "Chart"}, {8, 0, 0, {}, {}}, {9, 0, 0, {}, {}}, {10, 0, {}, {}, " x "}};
    state.alt_texts = {"Chart ", "A map", "", "x"};
    state.decorative = {false, false, true, false};
    const auto list = alt_text_edits(state);
    ASSERT_EQ(list.size(), 2u) << "unchanged after trimming: no edit";
    const auto* text = list[0].as<edits::SetAlternateText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->element, 8u);
    EXPECT_EQ(text->text, "A map");
    ASSERT_NE(list[1].as<edits::MarkFigureDecorative>(), nullptr);
    EXPECT_EQ(list[1].as<edits::MarkFigureDecorative>()->element, 9u);

    testing::CommentApp f;
    state.document = f.app.documents.tabs[0].document_id;
    state.edit_counter = f.session().edit_count + 1;  // an edit since the figures were read
    f.app.dialogs.property_dialogs.alt_text = state;
    f.app.requests.dialog = DialogKind{Dialog::AltText, 0};
    DialogOutcome outcome = fresh_outcome(*f.app.requests.dialog);
    f.app.dialogs.property_dialogs.confirmed = outcome.close_requested = true;
    apply_dialog_outcome(f.app, outcome, false);
    EXPECT_FALSE(f.app.dialogs.property_dialogs.alt_text.active) << "taken, an empty one left";
    EXPECT_TRUE(f.app.dialogs.property_dialogs.alt_text.figures.empty());
    EXPECT_EQ(f.app.notice.notice, std::string(kDialogDocumentChanged));
    EXPECT_TRUE(f.session().undo.empty());
}

}  // namespace
}  // namespace ts::ui
