#include "ui/toolkit/window_settling.hpp"

#include <gtest/gtest.h>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

TEST(WindowSettling, APopupThatJustOpenedNeedsOneMoreFrame) {
    testing::HeadlessImGui imgui;
    const auto frame = [&](bool open) {
        imgui.frame([&] {
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoSavedSettings);
            if (open) ImGui::OpenPopup("menu");
            if (ImGui::BeginPopup("menu")) {
                ImGui::TextUnformatted("Float panel");
                ImGui::EndPopup();
            }
            ImGui::End();
        });
        return windows_settling(imgui.context());
    };
    frame(false);
    frame(false);
    EXPECT_FALSE(frame(false)) << "nothing new to show";
    EXPECT_TRUE(frame(true)) << "the popup was measured, not shown";
    EXPECT_FALSE(frame(false)) << "shown";
}

}  // namespace
}  // namespace ts::ui
