// A theme card: its fill, and the card as a keyboard stop.
#include "ui/widgets/theme_card.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {
namespace {

// Each palette drawn in a frame of the other theme, so that the fill stands
// apart from the window behind it.
TEST(ThemeCard, IsFilledWithTheWindowColour) {
    for (const bool dark : {false, true}) {
        testing::WidgetFrame ui(!dark);
        const ThemePalette& palette = dark ? dark_palette() : light_palette();
        const ThemeCardContent content = [](std::string_view, const ThemePalette&, bool) {
            ImGui::Dummy(ImVec2(80, 50));
            return false;
        };
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(20, 20));
            theme_choice_card(palette, "Dark theme", false, content);
        });
        const testing::Image picture = ui.picture();
        // The card spans 20,20 to 116,86: content of 80 by 50 with a margin of 8 around it. The
        // points lie in the first corner's margin, in the content and in the opposite corner's
        // margin, inside the rounded corners.
        for (const auto& [x, y] : {std::pair{24, 24}, std::pair{60, 50}, std::pair{110, 82}}) {
            const std::uint8_t* px = picture.at(x, y);
            EXPECT_EQ((Color32{px[0], px[1], px[2], 255}), palette.window_bg)
                << (dark ? "dark " : "light ") << x << "," << y;
        }
    }
}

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
            // A card here is 66 high, so a view of 90 cannot show the last of four without
            // scrolling.
            ImGui::BeginChild("themes", ImVec2(220, 90));
            list = ImGui::GetCurrentWindow();
            const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
            for (std::size_t i = 0; i < cards.size(); ++i) {
                theme_choice_card(palette, "Theme " + std::to_string(i), i == 0, content);
                // The card adds its own item after its content, so the last item is the card and
                // not the dummy inside it.
                cards[i] = ImGui::GetItemID();
            }
            last_card = ImGui::GetCurrentContext()->LastItemData.Rect;
            ImGui::EndChild();
            ImGui::End();
            // Handled after the cards are drawn, when this frame's focus stops have been noted.
            take_focus_keys(keys);
        });
    };
    // ImGui sizes a child's scroll range from the content of the frame before, so one frame is not
    // enough to settle it.
    frame();
    frame();
    ASSERT_FALSE(last_card.Overlaps(list->InnerClipRect)) << "the last card starts hidden";
    // One Tab for each frame, with room for stops other than the four cards; the loop ends once
    // the last card has the focus.
    for (int i = 0; i < 8 && ImGui::GetCurrentContext()->NavId != cards.back(); ++i) {
        keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
        frame();
    }
    ASSERT_EQ(ImGui::GetCurrentContext()->NavId, cards.back());
    // A scroll requested in one frame moves the content in a later one, so the rectangle is read
    // again after two more.
    frame();
    frame();
    EXPECT_GT(list->Scroll.y, 0.0f);
    EXPECT_TRUE(list->InnerClipRect.Contains(last_card)) << "Tab scrolled it into view";
}

}  // namespace
}  // namespace ts::ui
