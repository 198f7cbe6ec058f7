// Panels are filled with the theme's panel fill unless they bring their own.
#include "ui/panels/panel_layout.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/theme/apply_theme.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

// The colour of the first thing painted in the named panel: its fill.
ImU32 painted_fill(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr || window->DrawList->VtxBuffer.empty()) return 0;
    return window->DrawList->VtxBuffer[0].col;
}

TEST(PanelLayout, APanelWithoutAFillOfItsOwnTakesTheThemesPanelFill) {
    constexpr ImU32 kOwn = IM_COL32(10, 20, 30, 255);
    for (const bool dark : {false, true}) {
        testing::HeadlessImGui imgui;
        apply_theme(imgui.context(), dark);
        imgui.frame([&] {
            PanelLayout layout({ImVec2(0, 0), ImVec2(1000, 700)});
            layout.begin_right("themed", 200, {});
            layout.end();
            layout.begin_central("own", {0, 0, 0, 0, kOwn, std::nullopt});
            layout.end();
        });
        const ThemePalette palette = dark ? dark_palette() : light_palette();
        EXPECT_EQ(painted_fill("themed"), to_imgui(palette.panel_bg)) << "dark " << dark;
        EXPECT_EQ(painted_fill("own"), kOwn) << "dark " << dark;
    }
}

}  // namespace
}  // namespace ts::ui
