// The Shared Field Properties rows drawn in headless frames: the editor is
// enabled in the very frame its row's box is ticked, disabled again when
// it is unticked, and keeps the value edited meanwhile.
#include "ui/forms/shared_field_properties_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

struct RowFrame {
    bool checked_when_drawn = false;
    bool editor_disabled = false;
};

struct SharedRowFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(500, 200)};
    SharedProperty<std::string> tooltip;
    std::vector<RowFrame> frames;

    void frame() {
        ui.frame([&] {
            if (!ImGui::BeginTable("bulk-field-properties", 3, ImGuiTableFlags_SizingFixedFit))
                return;
            shared_property_row("Tooltip:", tooltip, [&](bool enabled, std::string& text) {
                frames.push_back({tooltip.checked, (ImGui::GetCurrentContext()->CurrentItemFlags &
                                                    ImGuiItemFlags_Disabled) != 0});
                EXPECT_EQ(enabled, tooltip.checked);
                tooltip_row_editor(enabled, text);
            });
            ImGui::EndTable();
        });
    }
    // Presses down the column of the row's box until it toggles.
    bool click_box() {
        const bool before = tooltip.checked;
        ImGuiIO& io = ImGui::GetIO();
        for (float y = 2; y < 40 && tooltip.checked == before; y += 2) {
            io.MousePos = ImVec2(16, y);
            frame();
            io.MouseDown[0] = true;
            frame();
            io.MouseDown[0] = false;
            frame();
        }
        return tooltip.checked != before;
    }
};

TEST_F(SharedRowFrames, TheEditorFollowsTheBoxInTheSameFrame) {
    tooltip.value = "Your name";
    frame();
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().editor_disabled) << "unticked: greyed";

    ASSERT_TRUE(click_box());
    ASSERT_TRUE(tooltip.checked);
    tooltip.value = "Edited";
    frame();
    EXPECT_FALSE(frames.back().editor_disabled);

    ASSERT_TRUE(click_box());
    EXPECT_FALSE(tooltip.checked);
    EXPECT_EQ(tooltip.value, "Edited") << "unticking keeps the value";
    // In every frame the editor was disabled exactly while the box, as the
    // frame left it, was off: never a frame late.
    for (const RowFrame& row : frames) EXPECT_EQ(row.editor_disabled, !row.checked_when_drawn);
}

}  // namespace
}  // namespace ts::ui
