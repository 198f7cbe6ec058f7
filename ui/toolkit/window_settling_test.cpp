#include "ui/toolkit/window_settling.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <imgui_internal.h>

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

// A list in a child window of fixed height, as the side panels draw theirs.
struct ListFrame {
    bool settling;
    bool scrollbar;
};

ListFrame draw_list(testing::HeadlessImGui& imgui, bool shown, int rows,
                    ImGuiWindowFlags flags = 0) {
    bool scrollbar = false;
    imgui.frame([&] {
        ImGui::SetNextWindowSize(ImVec2(400.0f, 400.0f));
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoSavedSettings);
        if (shown) {
            ImGui::BeginChild("list", ImVec2(200.0f, 120.0f), false, flags);
            for (int i = 0; i < rows; ++i) ImGui::Text("row %d", i);
            scrollbar = ImGui::GetCurrentWindow()->ScrollbarY;
            ImGui::EndChild();
        }
        ImGui::End();
    });
    return {windows_settling(imgui.context()), scrollbar};
}

TEST(WindowSettling, AScrollBarThatShowsOrGoesNextFrameNeedsThatFrame) {
    testing::HeadlessImGui imgui;
    draw_list(imgui, false, 0);
    draw_list(imgui, false, 0);

    const ListFrame first = draw_list(imgui, true, 40);
    EXPECT_FALSE(first.scrollbar) << "a new window has no contents to measure yet";
    EXPECT_TRUE(first.settling);
    const ListFrame second = draw_list(imgui, true, 40);
    EXPECT_TRUE(second.scrollbar);
    EXPECT_FALSE(second.settling) << "the bar is where it stays";
    EXPECT_FALSE(draw_list(imgui, true, 40).settling);

    const ListFrame shrunk = draw_list(imgui, true, 2);
    EXPECT_TRUE(shrunk.scrollbar) << "the bar goes a frame after the rows";
    EXPECT_TRUE(shrunk.settling);
    const ListFrame after = draw_list(imgui, true, 2);
    EXPECT_FALSE(after.scrollbar);
    EXPECT_FALSE(after.settling);

    draw_list(imgui, true, 41);
    EXPECT_TRUE(draw_list(imgui, true, 41).scrollbar) << "a list that grew past its height";
    EXPECT_FALSE(draw_list(imgui, true, 41).settling);
}

// The toolkit hides a child window scrolled out of its parent's view, in
// every frame it stays there: Preferences, with its last section out of
// view, kept the window drawing without end.
TEST(WindowSettling, AChildOutOfViewIsHiddenButSettled) {
    testing::HeadlessImGui imgui;
    const auto frame = [&] {
        bool hidden = false;
        imgui.frame([&] {
            ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoSavedSettings);
            ImGui::Dummy(ImVec2(10.0f, 600.0f));
            ImGui::BeginChild("below", ImVec2(100.0f, 50.0f));
            hidden = ImGui::GetCurrentWindow()->Hidden;
            ImGui::EndChild();
            ImGui::End();
        });
        return std::pair{hidden, windows_settling(imgui.context())};
    };
    for (int n = 0; n < 3; ++n) frame();
    const auto [hidden, settling] = frame();
    EXPECT_TRUE(hidden) << "the case this is about";
    EXPECT_FALSE(settling);
}

// A window that reported settling in every frame (as a child out of view
// once did) gets a few frames, then the loop sleeps; input starts the count
// again.
TEST(WindowSettling, AWindowThatNeverSettlesGetsAFewFramesOnly) {
    testing::HeadlessImGui imgui;
    SettlingFrames frames;
    const auto frame = [&](bool had_input) {
        imgui.frame([&] {
            ImGui::SetNextWindowSize(ImVec2(200.0f, 200.0f));
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoSavedSettings);
            ImGui::GetCurrentWindow()->HiddenFramesCannotSkipItems = 1;
            ImGui::End();
        });
        return frames.next_frame_due(imgui.context(), had_input);
    };
    int due = 0;
    while (due < 20 && frame(due == 0)) ++due;
    EXPECT_EQ(due, SettlingFrames::kMost);
    EXPECT_FALSE(frame(false));
    EXPECT_TRUE(frame(true)) << "input counts again";
}

// A window sized to its contents takes the size of this frame's contents in
// the next: the quick tool bar kept the height of the last mode's tools. An
// axis its caller sizes itself does not follow the contents, and is not
// waited for.
TEST(WindowSettling, AWindowSizedToItsContentsNeedsTheFrameItTakesTheirSize) {
    testing::HeadlessImGui imgui;
    struct Drawn {
        bool settling;
        ImVec2 size;
    };
    const auto frame = [&](int rows, float row_width, std::optional<float> set_width) {
        ImVec2 size;
        imgui.frame([&] {
            if (set_width) ImGui::SetNextWindowSize(ImVec2(*set_width, 0.0f));
            ImGui::Begin("bar", nullptr,
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
            for (int i = 0; i < rows; ++i) ImGui::Dummy(ImVec2(row_width, 20.0f));
            size = ImGui::GetWindowSize();
            ImGui::End();
        });
        return Drawn{windows_settling(imgui.context()), size};
    };
    for (int n = 0; n < 3; ++n) frame(6, 100.0f, std::nullopt);
    EXPECT_FALSE(frame(6, 100.0f, std::nullopt).settling);
    const Drawn fewer = frame(2, 100.0f, std::nullopt);
    EXPECT_TRUE(fewer.settling) << "drawn at the size of six rows";
    const Drawn fitted = frame(2, 100.0f, std::nullopt);
    EXPECT_LT(fitted.size.y, fewer.size.y);
    EXPECT_FALSE(fitted.settling);

    for (int n = 0; n < 3; ++n) frame(2, 100.0f, 300.0f);
    EXPECT_FALSE(frame(2, 160.0f, 300.0f).settling) << "the width is the caller's";
    EXPECT_TRUE(frame(5, 160.0f, 300.0f).settling) << "the height follows the rows";
    EXPECT_FALSE(frame(5, 160.0f, 300.0f).settling);
}

TEST(WindowSettling, AListThatNeverScrollsSettlesAtOnce) {
    testing::HeadlessImGui imgui;
    draw_list(imgui, false, 0);
    draw_list(imgui, false, 0);
    EXPECT_FALSE(draw_list(imgui, true, 3).settling) << "short enough";
    EXPECT_FALSE(draw_list(imgui, true, 40, ImGuiWindowFlags_NoScrollbar).settling)
        << "a window without scroll bars";
}

}  // namespace
}  // namespace ts::ui
