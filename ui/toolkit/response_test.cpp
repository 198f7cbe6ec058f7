#include "ui/toolkit/response.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

class ResponseTest : public ::testing::Test {
  protected:
    // One frame with a 100 x 40 item at the window's top left.
    Response frame(ImVec2 mouse, bool left_down, bool right_down = false,
                   float seconds = 1.0f / 60.0f) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = left_down;
        io.MouseDown[1] = right_down;
        Response response;
        imgui_.frame(
            [&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 300));
                ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos(ImVec2(50, 50));
                response = interact("item", ImVec2(100, 40));
                ImGui::End();
            },
            seconds);
        return response;
    }
    testing::HeadlessImGui imgui_;
};

TEST_F(ResponseTest, HoverClicksAndDrag) {
    const ImVec2 inside(70, 60);
    frame(inside, false);
    Response r = frame(inside, false);
    EXPECT_TRUE(r.hovered);
    EXPECT_EQ(r.rect.Min.x, 50.0f);
    EXPECT_FALSE(r.clicked);
    EXPECT_FALSE(frame(ImVec2(300, 250), false).hovered);

    frame(inside, true);
    r = frame(inside, false);
    EXPECT_TRUE(r.clicked);
    EXPECT_FALSE(r.secondary_clicked);

    frame(inside, false, true);
    r = frame(inside, false, false);
    EXPECT_TRUE(r.secondary_clicked);
    EXPECT_FALSE(r.clicked);

    // The press right after the last click is its second in a row.
    r = frame(inside, true);
    EXPECT_TRUE(r.pointer_down_on);
    EXPECT_EQ(r.click_count, 2);
    frame(inside, false, false, 1.0f);
    r = frame(inside, true);
    EXPECT_EQ(r.click_count, 1);
    r = frame(ImVec2(120, 70), true);
    EXPECT_TRUE(r.drag_started);
    EXPECT_TRUE(r.dragged);
    r = frame(ImVec2(130, 75), true);
    EXPECT_FALSE(r.drag_started);
    EXPECT_TRUE(r.dragged);
    r = frame(ImVec2(130, 75), false);
    EXPECT_TRUE(r.drag_stopped);
    EXPECT_FALSE(r.long_touched);
}

// An item that lets later items over it take the pointer (A, 50..250 by
// 50..90), one such later item inside it (B, 200..240), and one beside both
// (C, 300..380).
struct OverlapFrame {
    Response a, b, c;
};

OverlapFrame overlap_frame(testing::HeadlessImGui& imgui, ImVec2 mouse, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    OverlapFrame out;
    imgui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        out.a = interact_rect(window->GetID("a"), ImRect(50, 50, 250, 90), true);
        out.b = interact_rect(window->GetID("b"), ImRect(200, 55, 240, 85));
        out.c = interact_rect(window->GetID("c"), ImRect(300, 50, 380, 90));
        ImGui::End();
    });
    return out;
}

TEST_F(ResponseTest, AnOverlappedItemTakesAClickTheFrameThePointerArrives) {
    // From the item beside it straight to a press: the press is the item's.
    overlap_frame(imgui_, ImVec2(320, 60), false);
    overlap_frame(imgui_, ImVec2(320, 60), false);
    overlap_frame(imgui_, ImVec2(70, 60), true);
    const OverlapFrame released = overlap_frame(imgui_, ImVec2(70, 60), false);
    EXPECT_TRUE(released.a.clicked);
    EXPECT_FALSE(released.c.clicked);

    // The later item over it still takes the pointer where they overlap.
    overlap_frame(imgui_, ImVec2(210, 60), false);
    overlap_frame(imgui_, ImVec2(210, 60), false);
    overlap_frame(imgui_, ImVec2(210, 60), true);
    const OverlapFrame on_top = overlap_frame(imgui_, ImVec2(210, 60), false);
    EXPECT_TRUE(on_top.b.clicked);
    EXPECT_FALSE(on_top.a.clicked);
}

}  // namespace
}  // namespace ts::ui
