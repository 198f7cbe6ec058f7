#include "ui/widgets/prompt_window.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

// The card follows its contents one frame late: end() says when the next
// frame is needed to show them whole, and stops saying so once they fit,
// with or without a fixed width.
TEST(PromptWindow, EndAsksForAFrameOnlyWhileTheContentsOutgrowTheCard) {
    for (const float width : {0.0f, 300.0f}) {
        SCOPED_TRACE(width);
        testing::WidgetFrame ui;
        int lines = 2;
        const auto frame = [&] {
            bool resizing = false;
            ui.frame([&] {
                PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "card");
                if (window.begin(width))
                    for (int i = 0; i < lines; ++i) ImGui::TextUnformatted("A line of the card");
                resizing = window.end();
            });
            return resizing;
        };
        EXPECT_TRUE(frame()) << "the first frame only measures";
        EXPECT_FALSE(frame());
        EXPECT_FALSE(frame());
        lines = 6;  // an answer arrives
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame());
        lines = 1;
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame());
    }
}

// The box of the vertices of one colour in a window's draw list.
std::optional<ImRect> vertices_box(const char* window_name, ImU32 colour) {
    const ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    if (window == nullptr) return std::nullopt;
    std::optional<ImRect> box;
    for (const ImDrawVert& vertex : window->DrawList->VtxBuffer) {
        if (vertex.col != colour) continue;
        if (!box) box = ImRect(vertex.pos, vertex.pos);
        box->Add(vertex.pos);
    }
    return box;
}

// The shadow follows the card in the frame the card changes size, not one
// frame late: the last frame drawn before the window goes idle shows them
// together.
TEST(PromptWindow, TheShadowLiesUnderTheCardOfTheSameFrame) {
    testing::WidgetFrame ui;
    const ImU32 shadow = toolkit_style(ui.context()).window_shadow.color;
    ASSERT_NE(shadow >> IM_COL32_A_SHIFT, 0u);
    int lines = 2;
    std::optional<ImVec2> margin;  // the shadow's reach past the card's bottom right
    for (const int next : {2, 12, 12, 1, 1}) {
        lines = next;
        ui.frame([&] {
            PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "card");
            if (window.begin())
                for (int i = 0; i < lines; ++i) ImGui::TextUnformatted("A line of the card");
            window.end();
        });
        const ImGuiWindow* card = ImGui::FindWindowByName("card");
        const std::optional<ImRect> box = vertices_box("##backdrop-card", shadow);
        if (card->Hidden) continue;  // the measuring frame has none
        ASSERT_TRUE(box) << lines << " lines";
        const ImVec2 reach(box->Max.x - card->Rect().Max.x, box->Max.y - card->Rect().Max.y);
        if (!margin) margin = reach;
        EXPECT_FLOAT_EQ(reach.x, margin->x) << lines << " lines";
        EXPECT_FLOAT_EQ(reach.y, margin->y) << lines << " lines";
        EXPECT_GT(reach.y, 0.0f);
    }
}

}  // namespace
}  // namespace ts::ui
