// The camera bar in real frames of the program: "Enhance page" swaps the
// page, a mode remakes it, and the strength slider remakes it once, when it
// is let go, never while it is dragged.
#include "ui/crop/camera_bar.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <optional>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

class CameraBar : public ::testing::Test {
  protected:
    void SetUp() override {
        open_paths(frames.app, testing::write_pdf(folder.path() / "photo.pdf", 1));
        frames.app.workspace.page_tool = PageTool::EnhanceCamera;
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return frames.app.documents.tabs[0]; }
    ImGuiWindow* bar() {
        ImGui::SetCurrentContext(frames.shell.context().imgui());
        ImGuiWindow* window = ImGui::FindWindowByName("camera-bar");
        return window && window->Active ? window : nullptr;
    }
    // The middle of the bar's item, found by moving the pointer along the
    // bar's row until the item is hovered.
    std::optional<ImVec2> item(const char* label) {
        ImGuiWindow* window = bar();
        if (!window) return std::nullopt;
        const ImGuiID id = window->GetID(label);
        const float y = window->Pos.y + window->Size.y / 2;
        std::optional<float> left;
        for (float x = window->Pos.x; x < window->Pos.x + window->Size.x; x += 3.0f) {
            frames.shell.move_pointer(ImVec2(x, y));
            frames.frame();
            const bool over = ImGui::GetCurrentContext()->HoveredId == id;
            if (over && !left) left = x;
            if (!over && left) return ImVec2((*left + x) / 2, y);
        }
        return std::nullopt;
    }
    void click(ImVec2 at) {
        frames.shell.click(at);
        frames.frame();
        frames.frame();
    }
    // Frames until the enhancement started has landed (at most 60 s).
    void land() {
        ASSERT_TRUE(tab().camera_cleanup.run) << "an enhancement was started";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (tab().camera_cleanup.run && std::chrono::steady_clock::now() < deadline)
            frames.frame();
        ASSERT_FALSE(tab().camera_cleanup.run);
    }
    const engine::Session& session() { return *tab_session(frames.app.documents, 0); }

    TestFolder folder;
    AppFrames frames;
};

TEST_F(CameraBar, EnhancesThenRemakesOnceForAModeAndOnceForALetGoStrength) {
    ASSERT_TRUE(bar()) << "the bar shows while the camera tool is on";
    EXPECT_FALSE(item("Original")) << "the modes wait for the first enhancement";
    const auto enhance = item("Enhance page");
    ASSERT_TRUE(enhance);
    click(*enhance);
    land();
    ASSERT_EQ(session().undo.size(), 1u) << frames.app.notice.notice.value_or("");
    EXPECT_EQ(session().undo.back().label.text, "Enhance camera image");

    const auto black_and_white = item("Black and white");
    ASSERT_TRUE(black_and_white);
    click(*black_and_white);
    land();
    EXPECT_EQ(tab().camera_cleanup.applied_mode, 3);
    EXPECT_EQ(session().undo.size(), 1u) << "the remake replaced the first step";

    const auto slider = item("Clean-up");
    ASSERT_TRUE(slider);
    const std::uint8_t before = tab().camera_cleanup.strength;
    for (int step = 0; step <= 10; ++step) {
        frames.shell.hold_pointer(ImVec2(slider->x + 4.0f * step, slider->y));
        frames.frame();
        EXPECT_FALSE(tab().camera_cleanup.run) << "nothing is remade while dragging, step " << step;
    }
    EXPECT_NE(tab().camera_cleanup.strength, before) << "the drag moved the slider";
    frames.shell.move_pointer(ImVec2(slider->x + 40.0f, slider->y));
    frames.frame();
    frames.frame();
    land();
    EXPECT_EQ(tab().camera_cleanup.applied_strength, tab().camera_cleanup.strength);
    EXPECT_EQ(session().undo.size(), 1u);
    frames.frame();
    EXPECT_FALSE(tab().camera_cleanup.run) << "one remake for the one release";
}

TEST_F(CameraBar, DoneEndsTheCameraTool) {
    const auto done = item("Done");
    ASSERT_TRUE(done);
    click(*done);
    EXPECT_EQ(frames.app.workspace.page_tool, PageTool::Select);
    frames.frame();
    EXPECT_FALSE(bar());
}

}  // namespace
}  // namespace ts::ui
