// The comment composer over headless frames: a Replacement request opens
// it, typed text and OK make the replace-text edit over the kept
// quadrilaterals, and Cancel or Escape drop the request.
#include "ui/comments/comment_composer.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui {
namespace {

constexpr int kEscapeKey = 300;

struct Composer : ::testing::Test {
    testing::HeadlessFrame gui;
    CommentLayerState state;
    std::optional<engine::DocumentEdit> pending;
    CommentToolState tools;
    const std::vector<annot::Quad> quads{{20, 92, 60, 92, 20, 80, 60, 80},
                                         {20, 72, 40, 72, 20, 60, 40, 60}};

    void SetUp() override {
        tools.author = "Ann";
        tools.comment_styles = {{static_cast<std::uint8_t>(CommentKind::ReplaceText),
                                 {0.0, 0.0, 1.0},
                                 0.5,
                                 2.0,
                                 std::nullopt}};
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscapeKey;
        CommentTextRequest request;
        request.kind = CommentTextKind::Replacement;
        request.page = 2;
        request.point = {40, 72};
        state.text_request = request;
        state.replace_quads = quads;
        frame(std::nullopt, false);
        frame(std::nullopt, false);
    }
    void frame(std::optional<ImVec2> pointer, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = pointer.value_or(ImVec2{-FLT_MAX, -FLT_MAX});
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            comment_composer({state, pending, tools, ViewPoint{100, 100}});
        });
    }
    static ImGuiWindow* window() {
        ImGuiWindow* w = ImGui::FindWindowByName(kComposerId);
        return w && w->Active ? w : nullptr;
    }
    // The button row under the text field: OK, then Cancel.
    static ImVec2 button(int index) {
        const ImGuiWindow* w = window();
        const ImGuiStyle& style = ImGui::GetStyle();
        const float y =
            w->DC.CursorStartPos.y + 72.0f + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2;
        const float ok = ImGui::CalcTextSize("OK").x + style.FramePadding.x * 2;
        return {w->DC.CursorStartPos.x + (index == 0 ? 4 : ok + style.ItemSpacing.x + 4), y};
    }
    void click(ImVec2 at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
        frame(std::nullopt, false);
    }
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame(std::nullopt, false);
    }
};

TEST(ComposerTitle, FollowsTheKind) {
    EXPECT_EQ(composer_title(CommentTextKind::Note), "Sticky note");
    EXPECT_EQ(composer_title(CommentTextKind::Caret), "Inserted text");
    EXPECT_EQ(composer_title(CommentTextKind::Replacement), "Replacement text");
    EXPECT_EQ(composer_title(CommentTextKind::EditText), "Edit comment");
}

TEST_F(Composer, TypedTextAndOkMakeTheReplacementOverTheKeptLines) {
    ASSERT_NE(window(), nullptr);
    EXPECT_NE(std::string(window()->Name).find("Replacement text"), std::string::npos);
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

    SetUp();
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[kEscapeKey] = true;
    frame(std::nullopt, false);
    io.KeysDown[kEscapeKey] = false;
    frame(std::nullopt, false);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(state.text_request);
}

TEST_F(Composer, OtherRequestsAreNotItsToTake) {
    state.text_request->kind = CommentTextKind::Note;
    frame(std::nullopt, false);
    frame(std::nullopt, false);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(state.text_request);
}

}  // namespace
}  // namespace ts::ui
