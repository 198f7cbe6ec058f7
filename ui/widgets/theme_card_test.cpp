// A theme card as a keyboard stop.
#include "ui/widgets/theme_card.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {
namespace {

TEST(ThemeCard, TabReachesACardScrolledOutBelowItsViewAndScrollsItIn) {
    testing::HeadlessImGui imgui;
    FrameKeys keys;
    std::array<ImGuiID, 4> cards{};
    ImRect last_card;
    ImGuiWindow* list = nullptr;
    const ThemeCardContent content = [](std::string_view, const ThemePalette&, bool) {
        ImGui::Dummy(ImVec2(150, 50));
        return false;
    };
    const auto frame = [&] {
        keys.begin_frame();
        imgui.frame([&] {
            show_keyboard_focus();
            ImGui::Begin("preferences");
            ImGui::BeginChild("themes", ImVec2(220, 90));
            list = ImGui::GetCurrentWindow();
            const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
            for (std::size_t i = 0; i < cards.size(); ++i) {
                theme_choice_card(palette, "Theme " + std::to_string(i), i == 0, content);
                cards[i] = ImGui::GetItemID();
            }
            last_card = ImGui::GetCurrentContext()->LastItemData.Rect;
            ImGui::EndChild();
            ImGui::End();
            take_focus_keys(keys);
        });
    };
    frame();
    frame();
    ASSERT_FALSE(last_card.Overlaps(list->InnerClipRect)) << "the last card starts hidden";
    for (int i = 0; i < 8 && ImGui::GetCurrentContext()->NavId != cards.back(); ++i) {
        keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
        frame();
    }
    ASSERT_EQ(ImGui::GetCurrentContext()->NavId, cards.back());
    frame();
    frame();
    EXPECT_GT(list->Scroll.y, 0.0f);
    EXPECT_TRUE(list->InnerClipRect.Contains(last_card)) << "Tab scrolled it into view";
}

}  // namespace
}  // namespace ts::ui
