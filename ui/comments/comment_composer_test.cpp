// The comment composer over headless frames: every request opens it;
// typed text and OK make the note, text box, callout,
// inserted text, the replace-text edit over the kept quadrilaterals or the
// new text of an edited comment, and Cancel or Escape drop the request.
#include "ui/comments/comment_composer.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/comments/comment_drawing.hpp"

namespace ts::ui {
namespace {

// Slots in ImGui's KeysDown array. SetUp ties the named keys to them through KeyMap; they must
// differ so that pressing one does not press another.
constexpr int kEscapeKey = 300;
constexpr int kBackspaceKey = 301;
constexpr int kEnterKey = 302;

// Runs the composer over state the fixture owns. The inputs hold references to `state` and
// `pending`, so a test sets a request in the first, runs frames and reads the result from the
// second. The rotation is left at its default of 0.
struct Composer : ::testing::Test {
    testing::HeadlessFrame gui;
    CommentLayerState state;
    std::optional<engine::DocumentEdit> pending;
    CommentToolState tools;
    // Two lines of text, the first 40 wide and the second 20, both 12 high.
    const std::vector<annot::Quad> quads{{20, 92, 60, 92, 20, 80, 60, 80},
                                         {20, 72, 40, 72, 20, 60, 40, 60}};

    // Leaves an open, empty Replacement request on page 2. A test may call it again to get a fresh
    // request; `pending` is not reset by it.
    void SetUp() override {
        tools.author = "Ann";
        // A look for the Replace text tool that the test can recognise in the finished edit: blue,
        // half opaque, width 2.
        tools.comment_styles = {{static_cast<std::uint8_t>(CommentKind::ReplaceText),
                                 {0.0, 0.0, 1.0},
                                 0.5,
                                 2.0,
                                 std::nullopt}};
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscapeKey;
        ImGui::GetIO().KeyMap[ImGuiKey_Backspace] = kBackspaceKey;
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnterKey;
        CommentTextRequest request;
        request.kind = CommentTextKind::Replacement;
        request.page = 2;
        request.point = {40, 72};
        state.text_request = request;
        state.replace_quads = quads;
        // After these two frames the window has been laid out and its text field has the keyboard,
        // which lets a test type at once.
        frame(std::nullopt, false);
        frame(std::nullopt, false);
    }
    void frame(std::optional<ImVec2> pointer, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        // ImGui takes -FLT_MAX as no mouse, so a frame without a pointer hovers nothing.
        io.MousePos = pointer.value_or(ImVec2{-FLT_MAX, -FLT_MAX});
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            comment_composer({state, pending, tools, ViewPoint{100, 100}});
        });
    }
    static ImGuiWindow* window() {
        // Looking up the bare id works whatever the title is, since only the part from "###" on is
        // hashed. ImGui keeps windows that are no longer submitted, so Active tells whether the
        // composer was drawn in the latest frame.
        ImGuiWindow* w = ImGui::FindWindowByName(kComposerId);
        return w && w->Active ? w : nullptr;
    }
    // The button row under the text field: OK, then Cancel.
    static ImVec2 button(int index) {
        // The window must be open, as the pointer is used unchecked. The row lies below the 72
        // high text field and one item spacing; y is its middle. OK starts at the left edge,
        // Cancel after OK's padded width and another spacing, and 4 moves the pointer inside the
        // button. A change of the field's height or of the button order has to be repeated here.
        const ImGuiWindow* w = window();
        const ImGuiStyle& style = ImGui::GetStyle();
        const float y =
            w->DC.CursorStartPos.y + 72.0f + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2;
        const float ok = ImGui::CalcTextSize("OK").x + style.FramePadding.x * 2;
        return {w->DC.CursorStartPos.x + (index == 0 ? 4 : ok + style.ItemSpacing.x + 4), y};
    }
    void click(ImVec2 at) {
        // The pointer hovers first, then presses and releases, because a button reacts on release
        // over the item that took the press. The last frame moves the pointer away and runs the
        // composer once more after the click has taken effect.
        frame(at, false);
        frame(at, true);
        frame(at, false);
        frame(std::nullopt, false);
    }
    void type(const char* text) {
        // The characters wait in ImGui's input queue until the next frame, where the active text
        // field takes them; without an active field they are lost.
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame(std::nullopt, false);
    }
};

// Pins the order of the title table against the enum.
TEST(ComposerTitle, FollowsTheKind) {
    EXPECT_EQ(composer_title(CommentTextKind::Note), "Sticky note");
    EXPECT_EQ(composer_title(CommentTextKind::TextBox), "Text box");
    EXPECT_EQ(composer_title(CommentTextKind::Callout), "Callout");
    EXPECT_EQ(composer_title(CommentTextKind::Caret), "Inserted text");
    EXPECT_EQ(composer_title(CommentTextKind::Replacement), "Replacement text");
    EXPECT_EQ(composer_title(CommentTextKind::EditText), "Edit comment");
}

TEST_F(Composer, TypedTextAndOkMakeTheReplacementOverTheKeptLines) {
    ASSERT_NE(window(), nullptr);
    EXPECT_NE(std::string(window()->Name).find("Replacement text"), std::string::npos);
    // OK is disabled while the text is empty, so this click changes neither the request nor the
    // edit. It does take the keyboard from the field, which is why the field is clicked again
    // before typing.
    click(button(0));
    EXPECT_FALSE(pending) << "OK waits for text";
    ASSERT_TRUE(state.text_request);
    const ImVec2 field = window()->DC.CursorStartPos;
    click({field.x + 10, field.y + 10});  // back into the text
    type("Leaf");
    click(button(0));
    ASSERT_TRUE(pending);
    const auto* replace = std::get_if<engine::edits::ReplaceText>(&pending->kind);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->new_text, "Leaf");
    EXPECT_EQ(replace->quads, quads);
    EXPECT_EQ(replace->page, 2u);
    EXPECT_EQ(replace->author, "Ann");
    EXPECT_EQ(replace->strike_style.colour, (engine::Rgb{0.0, 0.0, 1.0}));
    EXPECT_EQ(replace->caret_style.opacity, 0.5);
    EXPECT_FALSE(state.text_request);
    EXPECT_TRUE(state.replace_quads.empty());
    frame(std::nullopt, false);
    EXPECT_EQ(window(), nullptr) << "the composer is gone";
}

TEST_F(Composer, CancelAndEscapeDropTheRequestWithoutAnEdit) {
    type("Leaf");
    click(button(1));
    EXPECT_FALSE(pending);
    EXPECT_FALSE(state.text_request);
    EXPECT_TRUE(state.replace_quads.empty());

    // The cancelled request is gone, so the Escape half starts from a new one. No text is typed
    // this time: Escape drops an empty request too.
    SetUp();
    ImGuiIO& io = ImGui::GetIO();
    // Held for one frame and then released, which makes a single press.
    io.KeysDown[kEscapeKey] = true;
    frame(std::nullopt, false);
    io.KeysDown[kEscapeKey] = false;
    frame(std::nullopt, false);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(state.text_request);
}

struct ComposedKind {
    CommentTextKind kind;
    std::string_view title;
    std::size_t spec;  // the NewCommentKind alternative; 0 for an edit of text
};

TEST_F(Composer, EveryKindOpensTheComposerAndOkMakesItsEdit) {
    // Replacement is left out, having its own test above. The numbers are positions in the
    // NewCommentKind variant and change if its alternatives are reordered; the note really is
    // alternative 0, while the 0 of EditText is never compared.
    const ComposedKind kinds[] = {
        {CommentTextKind::Note, "Sticky note", 0},
        {CommentTextKind::TextBox, "Text box", 6},
        {CommentTextKind::Callout, "Callout", 16},
        {CommentTextKind::Caret, "Inserted text", 17},
        {CommentTextKind::EditText, "Edit comment", 0},
    };
    for (const ComposedKind& k : kinds) {
        SCOPED_TRACE(k.title);
        // Without the reset, the edit of the previous turn would satisfy the check after the
        // click.
        pending.reset();
        // One request serves all the kinds, each reading its own part: `index` matters to EditText
        // alone, and `first` is the callout's tip but the caret's height in its x.
        CommentTextRequest request;
        request.kind = k.kind;
        request.page = 1;
        request.index = 3;
        request.first = {10, 10};
        request.point = {100, 200};
        state.text_request = request;
        // On the first turn the window is still open from SetUp and merely changes its title; on
        // later turns it opens anew and takes the focus again.
        frame(std::nullopt, false);
        frame(std::nullopt, false);
        ASSERT_NE(window(), nullptr) << "the composer opens";
        type("Leaf");
        click(button(0));
        ASSERT_TRUE(pending);
        EXPECT_FALSE(state.text_request);
        // An edit of text adds no comment, so it is checked by the page and index it names and
        // skips the checks for new comments.
        if (k.kind == CommentTextKind::EditText) {
            const auto* edit = std::get_if<engine::edits::EditComment>(&pending->kind);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text, "Leaf");
            EXPECT_EQ(edit->page, 1u);
            EXPECT_EQ(edit->index, 3u);
            continue;
        }
        const auto* add = std::get_if<engine::edits::AddComment>(&pending->kind);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->comment.kind.index(), k.spec);
        EXPECT_EQ(add->comment.contents, "Leaf");
        EXPECT_EQ(add->comment.author, "Ann");
        EXPECT_EQ(add->comment.page, 1u);
        frame(std::nullopt, false);
        EXPECT_EQ(window(), nullptr) << "the composer is gone";
    }
}

TEST_F(Composer, ANewCommentWaitsForTextAndAnEditMayClearIt) {
    CommentTextRequest note;
    note.kind = CommentTextKind::Note;
    state.text_request = note;
    frame(std::nullopt, false);
    frame(std::nullopt, false);
    click(button(0));
    EXPECT_FALSE(pending) << "OK waits for text";
    EXPECT_TRUE(state.text_request);

    // Replaces the note's request while its window is still open, so the field is not focused anew
    // and has to be clicked.
    CommentTextRequest edit;
    edit.kind = CommentTextKind::EditText;
    edit.text = "Old";
    edit.index = 2;
    state.text_request = edit;
    frame(std::nullopt, false);
    frame(std::nullopt, false);
    const ImVec2 field = window()->DC.CursorStartPos;
    // 200 lies within the 280 wide field but beyond the three letters, so the cursor lands after
    // "Old".
    click({field.x + 200, field.y + 10});  // after the text
    // One backspace for each letter of "Old". The key is released between presses so that each
    // counts as a new one.
    for (int i = 0; i < 3; ++i) {
        ImGui::GetIO().KeysDown[kBackspaceKey] = true;
        frame(std::nullopt, false);
        ImGui::GetIO().KeysDown[kBackspaceKey] = false;
        frame(std::nullopt, false);
    }
    // The text is empty now, yet OK is enabled, because an edit request may be confirmed without
    // text.
    click(button(0));
    ASSERT_TRUE(pending);
    const auto* cleared = std::get_if<engine::edits::EditComment>(&pending->kind);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->text, "");
    EXPECT_EQ(cleared->index, 2u);
}

TEST_F(Composer, CtrlEnterInTheTextConfirms) {
    CommentTextRequest note;
    note.kind = CommentTextKind::Note;
    state.text_request = note;
    frame(std::nullopt, false);
    frame(std::nullopt, false);
    type("Leaf");
    ImGuiIO& io = ImGui::GetIO();
    // Ctrl is down in the same frame as Enter: that makes ImGui end the editing of the multiline
    // field instead of inserting a line break, and the composer looks for both keys in that frame.
    io.KeyCtrl = true;
    io.KeysDown[kEnterKey] = true;
    frame(std::nullopt, false);
    io.KeysDown[kEnterKey] = false;
    io.KeyCtrl = false;
    frame(std::nullopt, false);
    ASSERT_TRUE(pending);
    const auto& add = std::get<engine::edits::AddComment>(pending->kind);
    EXPECT_EQ(add.comment.contents, "Leaf") << "no line break from the key";
    EXPECT_FALSE(state.text_request);
}

TEST(ComposedEdit, TextBoxesAndCalloutsFitTheirTextOnTurnedPages) {
    CommentToolState tools;
    CommentTextRequest request;
    request.kind = CommentTextKind::TextBox;
    request.point = {100, 500};
    request.text = "A line of text\nand a second";
    // Checks that the page's rotation reaches the fitting. The expected box comes from the same
    // function with the same arguments, so the corners can be compared exactly.
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const auto edit = composed_edit(request, tools, rotation);
        ASSERT_TRUE(edit);
        const auto& add = std::get<engine::edits::AddComment>(edit->kind);
        const auto& box = std::get<annot::kinds::TextBox>(add.comment.kind);
        const auto fitted = fit_text_box(request.point, request.text, box.font_size, rotation);
        const std::array<double, 4> placed{box.a.x, box.a.y, box.b.x, box.b.y};
        EXPECT_EQ(placed, fitted);
    }

    // Pressed at the tip below and left of the box, released at its corner.
    request.kind = CommentTextKind::Callout;
    // The box begins at x = 100, so the tip is 60 to its left. Half of that is 30, the bend is
    // held to 12, and it lies at x = 88, between tip and box. The tip is also below the box, but
    // the left side is tried first.
    request.first = {40, 420};
    const auto edit = composed_edit(request, tools, 0);
    ASSERT_TRUE(edit);
    const auto& callout = std::get<annot::kinds::Callout>(
        std::get<engine::edits::AddComment>(edit->kind).comment.kind);
    EXPECT_EQ(callout.tip.x, 40);
    EXPECT_EQ(callout.tip.y, 420);
    EXPECT_EQ(callout.a.x, 100) << "the box starts at the release point";
    // With b.y at 500, the release point is the box's upper left corner on an unturned page.
    EXPECT_EQ(callout.b.y, 500);
    EXPECT_LT(callout.knee.x, callout.a.x) << "the bend lies left of the box, towards the tip";
    EXPECT_GT(callout.knee.x, callout.tip.x);
}

TEST(ComposedEdit, ACaretStandsOnItsPointAtItsHeight) {
    CommentToolState tools;
    CommentTextRequest request;
    request.kind = CommentTextKind::Caret;
    // The x of `first` is the caret's height. With the point (50, 60) the box runs from (45, 54)
    // to (55, 64): 10 each way, with 6 below the point and 4 above.
    request.first = {10, 0};
    request.point = {50, 60};
    request.text = "word";
    const auto edit = composed_edit(request, tools, 0);
    ASSERT_TRUE(edit);
    const auto& caret = std::get<annot::kinds::InsertedText>(
        std::get<engine::edits::AddComment>(edit->kind).comment.kind);
    EXPECT_EQ(caret.b.x - caret.a.x, 10);
    EXPECT_EQ(caret.b.y - caret.a.y, 10);
    EXPECT_LT(caret.a.y, 60);
    EXPECT_GT(caret.b.y, 60);
    // composed_edit has no quadrilaterals to work with and gives none for this kind;
    // confirm_composer sends it to replacement_edit instead.
    request.kind = CommentTextKind::Replacement;
    EXPECT_FALSE(composed_edit(request, tools, 0)) << "a replacement needs its quadrilaterals";
}

}  // namespace
}  // namespace ts::ui
