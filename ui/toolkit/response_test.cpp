#include "ui/toolkit/response.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ts::ui
