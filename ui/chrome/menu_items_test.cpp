/*
 * Checks the list height as plain arithmetic and the shortcut entry by drawing it in an auto-sized
 * window, whose width and logged text show whether the label was cut.
 */
#include "ui/chrome/menu_items.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

TEST(RecentFilesHeight, ContentLessTwentyFourButAtLeastForty) {
    EXPECT_EQ(recent_files_height(900), 876);
    // 60 - 24 is 36, which the minimum raises to 40; an empty content height would even give -24.
    EXPECT_EQ(recent_files_height(60), 40);
    EXPECT_EQ(recent_files_height(0), 40);
}

// A menu that fits its rows stays within half the window, however long a
// translated row: the row is cut with "…"; a row that fits is whole.
TEST(ShortcutMenuItem, ALabelPastHalfTheWindowIsCutInsteadOfWideningItsMenu) {
    testing::WidgetFrame frames;
    const std::string longest(400, 'm');
    for (const std::string_view label :
         {std::string_view("Open file"), std::string_view(longest)}) {
        std::string logged;
        float width = 0.0f;
        // An auto-resizing window takes its size from the content of an earlier frame, so the
        // width is settled only after some repeats; the last frame's values are the ones checked.
        for (int i = 0; i < 3; ++i) {
            frames.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
                ImGui::Begin("menu", nullptr,
                             ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
                logged = logged_text([&] { shortcut_menu_item(label, "Ctrl+O"); });
                width = ImGui::GetWindowWidth();
                ImGui::End();
            });
        }
        EXPECT_LE(width, ImGui::GetMainViewport()->WorkSize.x * 0.5f + 1.0f) << label;
        // The length separates the 9-character label from the 400-character one.
        const bool cut = label.size() > 100;
        EXPECT_EQ(logged.find(label) != std::string::npos, !cut) << logged;
        EXPECT_EQ(logged.find("\u2026") != std::string::npos, cut) << logged;
    }
}

}  // namespace
}  // namespace ts::ui
