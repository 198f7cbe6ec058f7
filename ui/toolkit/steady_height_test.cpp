#include "ui/toolkit/steady_height.hpp"

#include <gtest/gtest.h>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {
namespace {

// Where a button below a body of `body_height` stands, in a window that
// keeps the body's height steady.
float button_top(testing::HeadlessImGui& gui, float body_height) {
    float top = 0.0f;
    gui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("dialog", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        steady_height("body", [&] { ImGui::Dummy(ImVec2(100.0f, body_height)); });
        top = ImGui::GetCursorPosY();
        ImGui::Button("OK");
        ImGui::End();
    });
    return top;
}

// A shorter tab leaves the button where the tallest one put it; a taller one
// moves it down; once the dialog has gone undrawn long enough it starts at
// its own height again.
TEST(SteadyHeight, TheButtonBelowStaysWhereTheTallestBodyPutIt) {
    testing::HeadlessImGui gui;
    const float tall = button_top(gui, 300.0f);
    EXPECT_EQ(button_top(gui, 120.0f), tall);
    EXPECT_EQ(button_top(gui, 300.0f), tall);
    const float taller = button_top(gui, 400.0f);
    EXPECT_EQ(taller, tall + 100.0f);
    EXPECT_EQ(button_top(gui, 10.0f), taller);

    for (int i = 0; i < 3 * kMemoryFrames; ++i) gui.frame([] {});
    EXPECT_EQ(button_top(gui, 120.0f), tall - 180.0f);
}

}  // namespace
}  // namespace ts::ui
