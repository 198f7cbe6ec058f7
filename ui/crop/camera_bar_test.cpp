// The camera bar in real frames of the program: "Enhance page" swaps the
// page, a mode remakes it, the strength slider remakes it once, when it is
// let go, never while it is dragged, and the turn buttons turn it.
#include "ui/crop/camera_bar.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "ui/app/app.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// Opens a one-page PDF with the camera tool on and runs whole program frames. Tests find a bar
// item by hovering, click it, wait for the enhancement with land(), then read the tab's
// CameraCleanup record and the session's undo steps.
class CameraBar : public ::testing::Test {
  protected:
    // The document, the tool and the uploader are in place before the frames start, so the first
    // frame can already draw the bar.
    void SetUp() override {
        open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "photo.pdf", 1));
        frames.app.workspace.page_tool = PageTool::EnhanceCamera;
        set_texture_uploader(frames.shell.context().imgui(), &uploader);
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return frames.app.documents.tabs[0]; }
    // ImGui keeps a window it has once created, so finding it by name is not enough; Active tells
    // whether it is still being drawn. The lookup works on the current context, which is therefore
    // set first.
    ImGuiWindow* bar() {
        ImGui::SetCurrentContext(frames.shell.context().imgui());
        ImGuiWindow* window = ImGui::FindWindowByName("camera-bar");
        return window && window->Active ? window : nullptr;
    }
    // The bar once it keeps its width: a bar that grew to fit new items is
    // placed again in the next frame.
    ImGuiWindow* settled_bar() {
        // No real width equals -1, so a visible bar is compared over at least two frames. A bar
        // that is absent, or still changing after ten frames, gives null.
        float width = -1.0f;
        for (int frame = 0; frame < 10; ++frame) {
            frames.frame();
            ImGuiWindow* window = bar();
            if (!window || window->Size.x == width) return window;
            width = window->Size.x;
        }
        return nullptr;
    }
    // The middle of the bar's item, found by moving the pointer along the
    // bar's row until the item is hovered.
    std::optional<ImVec2> item(const char* label) {
        ImGuiWindow* window = settled_bar();
        if (!window) return std::nullopt;
        // Matches a widget whose ID is made from this plain label directly in the window's own ID
        // scope.
        const ImGuiID id = window->GetID(label);
        // The items stand in one row, so the window's middle height crosses them all.
        const float y = window->Pos.y + window->Size.y / 2;
        std::optional<float> left;
        // Scans in steps of 3 points. The first hovered x is kept, and the first x past the item
        // ends the scan: entered at 103 and left at 163 gives 133. A label that is not in the bar
        // costs a scan of its whole width and gives nothing.
        for (float x = window->Pos.x; x < window->Pos.x + window->Size.x; x += 3.0f) {
            frames.shell.move_pointer(ImVec2(x, y));
            frames.frame();
            const bool over = ImGui::GetCurrentContext()->HoveredId == id;
            if (over && !left) left = x;
            if (!over && left) return ImVec2((*left + x) / 2, y);
        }
        return std::nullopt;
    }
    // The extra frames let the queued action be acted on before a test looks at the result.
    void click(ImVec2 at) {
        frames.shell.click(at);
        frames.frame();
        frames.frame();
    }
    // Frames until the enhancement started has landed (at most 60 s).
    void land() {
        // Without this check a click that started nothing would pass, since the loop below would
        // end at once.
        ASSERT_TRUE(tool_record<CameraCleanup>(tab()).run) << "an enhancement was started";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The limit is in wall-clock time, not frames, because the number of frames an enhancement
        // takes depends on the machine.
        while (tool_record<CameraCleanup>(tab()).run && std::chrono::steady_clock::now() < deadline)
            frames.frame();
        ASSERT_FALSE(tool_record<CameraCleanup>(tab()).run);
    }
    const engine::Session& session() { return *tab_session(frames.app.documents, 0); }

    // Members are destroyed in reverse order, so the folder with the PDF goes after the frames
    // that opened it.
    TestFolder folder;
    // Before the frames: their context's icon textures release into it.
    testing::KeepingUploader uploader;
    AppFrames frames;
};

// Follows one enhancement through a mode change and a strength change; the undo count stays at 1
// throughout, since a remake replaces the step before it.
TEST_F(CameraBar, EnhancesThenRemakesOnceForAModeAndOnceForALetGoStrength) {
    ASSERT_TRUE(bar()) << "the bar shows while the camera tool is on";
    EXPECT_FALSE(item("Original")) << "the modes wait for the first enhancement";
    const auto enhance = item("Enhance page");
    ASSERT_TRUE(enhance);
    click(*enhance);
    land();
    // The notice is printed on failure, as it may hold the reason the enhancement gave.
    ASSERT_EQ(session().undo.size(), 1u) << frames.app.notice.notice.value_or("");
    EXPECT_EQ(session().undo.back().label.text, "Enhance camera image");

    const auto black_and_white = item("Black and white");
    ASSERT_TRUE(black_and_white);
    click(*black_and_white);
    land();
    // 3 is the index of "Black and white" in kCameraModeLabels.
    EXPECT_EQ(tool_record<CameraCleanup>(tab()).applied_mode, 3);
    EXPECT_EQ(session().undo.size(), 1u) << "the remake replaced the first step";

    const auto slider = item("Clean-up");
    ASSERT_TRUE(slider);
    const std::uint8_t before = tool_record<CameraCleanup>(tab()).strength;
    // Step 0 presses in place, then ten moves of 4 points drag the slider 40 points to the right
    // with the button held.
    for (int step = 0; step <= 10; ++step) {
        frames.shell.hold_pointer(ImVec2(slider->x + 4.0f * step, slider->y));
        frames.frame();
        EXPECT_FALSE(tool_record<CameraCleanup>(tab()).run)
            << "nothing is remade while dragging, step " << step;
    }
    EXPECT_NE(tool_record<CameraCleanup>(tab()).strength, before) << "the drag moved the slider";
    // Moving without holding lets the button go, at the spot of the last drag step, so the release
    // itself adds no change of strength.
    frames.shell.move_pointer(ImVec2(slider->x + 40.0f, slider->y));
    frames.frame();
    frames.frame();
    land();
    // The applied strength is that of the last application that succeeded, so equality shows the
    // remake used the value the drag ended on.
    EXPECT_EQ(tool_record<CameraCleanup>(tab()).applied_strength,
              tool_record<CameraCleanup>(tab()).strength);
    EXPECT_EQ(session().undo.size(), 1u);
    // One more frame would start a second remake if the release had queued two.
    frames.frame();
    EXPECT_FALSE(tool_record<CameraCleanup>(tab()).run) << "one remake for the one release";
}

// "Done" is pressed without any enhancement before it, which the bar allows. The tool changes
// first, and the bar is gone in the frame after.
TEST_F(CameraBar, DoneEndsTheCameraTool) {
    const auto done = item("Done");
    ASSERT_TRUE(done);
    click(*done);
    EXPECT_EQ(frames.app.workspace.page_tool, PageTool::Select);
    frames.frame();
    EXPECT_FALSE(bar());
}

// The quarter turns are buttons with the turn's icon beside its name, and
// each turns the cleaned page its way.
TEST_F(CameraBar, TurnButtonsShowTheirIconsAndTurnThePage) {
    const auto enhance = item("Enhance page");
    ASSERT_TRUE(enhance);
    click(*enhance);
    land();
    // The order matters: the clockwise turn takes the rotation from 0 to 90 and the
    // counterclockwise one brings it back to 0.
    const struct {
        const char* label;
        const char* icon;
        std::int64_t rotation;
    } turns[] = {
        {"Rotate clockwise", "rotate-cw", 90},
        {"Rotate counterclockwise", "rotate-ccw", 0},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.label);
        ASSERT_TRUE(settled_bar());
        // Records the widgets of exactly one frame, so the draw data read below belongs to the
        // same frame as the button's bounds.
        const testing::RecordedWidgets widgets =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
        const WidgetNode* button = widgets.only(WidgetRole::Button, turn.label);
        ASSERT_TRUE(button && button->bounds);
        const WidgetRect& b = *button->bounds;
        const ImRect bounds(ImVec2(float(b.x0), float(b.y0)), ImVec2(float(b.x1), float(b.y1)));
        int icons = 0;
        for (const testing::TexturedQuad& quad :
             testing::textured_quads(*ImGui::GetDrawData(), uploader)) {
            // Skips textured quads that are not wholly inside this button, such as the other
            // turn's icon.
            if (!bounds.Contains(quad.rect)) continue;
            // Textures are made in display pixels while quads are measured in points: a 16-point
            // icon at 2 pixels per point is looked up at 32 by 32.
            const float pixels = display_pixels_per_point();
            const ImTextureID expected =
                icon_texture(frames.shell.context().imgui(),
                             dock::lookup_icon_source(load_icon_set(), turn.icon),
                             static_cast<int>(std::lround(quad.rect.GetWidth() * pixels)),
                             static_cast<int>(std::lround(quad.rect.GetHeight() * pixels)));
            EXPECT_EQ(quad.texture, expected);
            ++icons;
        }
        EXPECT_EQ(icons, 1) << "one icon inside the button";

        // The click comes after the icon check because it runs new frames, which replace the draw
        // data. The rotation is expected right after those frames, with no wait for a run.
        click(testing::centre_of(*button));
        EXPECT_EQ(tool_record<CameraCleanup>(tab()).rotation, turn.rotation);
    }
    // Unlike a mode or strength remake, a turn adds an undo step of its own: 1 + 2 = 3.
    EXPECT_EQ(session().undo.size(), 3u) << "the enhancement and the two turns";
}

}  // namespace
}  // namespace ts::ui
