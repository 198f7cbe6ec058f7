// The Shared Field Properties dialog drawn in headless frames: a row's
// editor is enabled in the very frame its row's box is ticked, disabled
// again when it is unticked, and keeps the value edited meanwhile; the
// dialog's notes are in the secondary text colour.
#include "ui/forms/shared_field_properties_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/color.hpp"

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

// How many vertices the window drew in the colour.
int vertices_in(const ImGuiWindow& window, Color32 colour) {
    int count = 0;
    for (const ImDrawVert& vertex : window.DrawList->VtxBuffer)
        count += vertex.col == to_imgui(colour) ? 1 : 0;
    return count;
}

TEST(SharedFieldPropertiesNotes, AreInTheSecondaryTextColour) {
    // Colours no other part of the dialog paints, to tell the notes apart.
    ThemePalette palette = light_palette();
    palette.text_secondary = {1, 2, 3, 255};
    palette.text_muted = {4, 5, 6, 255};
    const struct {
        SharedTab tab;
        bool all_font, all_text, tab_note;
    } cases[] = {
        {SharedTab::General, false, false, true},
        {SharedTab::Appearance, true, false, true},
        {SharedTab::Appearance, false, false, false},
        {SharedTab::Options, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        testing::WidgetFrame ui{false, ImVec2(700, 700)};
        BulkFieldProperties state;
        state.names = {"a", "b"};
        state.tab = c.tab;
        state.all_font = c.all_font;
        state.all_text = c.all_text;
        // The second frame, with every glyph met in the first baked.
        for (int frame = 0; frame < 2; ++frame)
            ui.frame([&] { shared_field_properties_ui(state, palette); });
        const ImGuiWindow* host = ImGui::FindWindowByName("widgets");
        ASSERT_NE(host, nullptr);
        EXPECT_GT(vertices_in(*host, palette.text_secondary), 0) << "the note under the heading";
        const ImGuiID page_id = ImHashStr("shared-field-properties-page", 0, host->ID);
        const ImGuiWindow* page = nullptr;
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->ParentWindow == host && window->ChildId == page_id) page = window;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(vertices_in(*page, palette.text_secondary) > 0, c.tab_note) << "the tab's note";
        EXPECT_EQ(vertices_in(*host, palette.text_muted) + vertices_in(*page, palette.text_muted),
                  0);
    }
}

}  // namespace
}  // namespace ts::ui
