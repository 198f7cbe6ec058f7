// Labels longer than their room: cut with "…" in a window of a fixed width,
// whole in the tooltip, and left whole where the room follows the content.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <string_view>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {
namespace {

constexpr std::string_view kLong = "[Åüţö-šížé ţéxţ ţö fíţ ŕédáçţíöñ ŕégíöñ ~~~~~~~~~~~~~~]";

class LabelElision : public ::testing::Test {
  protected:
    // `body` in a window 220 points wide (or fitting its content), inside
    // the frame's full-size one; the text it logged and the window's right
    // content edge.
    struct Drawn {
        std::string logged;
        float edge = 0.0f;
        ImRect item;
    };
    Drawn draw(const std::function<void()>& body, bool fits_content = false) {
        Drawn drawn;
        frames.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
            if (!fits_content) ImGui::SetNextWindowSize(ImVec2(220.0f, 200.0f));
            ImGui::Begin("room", nullptr,
                         ImGuiWindowFlags_NoDecoration |
                             (fits_content ? ImGuiWindowFlags_AlwaysAutoResize : 0));
            drawn.logged = logged_text(body);
            drawn.edge = ImGui::GetCurrentWindow()->WorkRect.Max.x;
            drawn.item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
        });
        return drawn;
    }
    testing::WidgetFrame frames;
};

TEST_F(LabelElision, ACheckBoxOrButtonTooLongForItsRoomIsCutAndShownWholeOnHover) {
    bool on = false;
    const struct {
        std::function<void()> draw;
        bool logs_its_label;  // the dialog button paints its label itself
    } controls[] = {
        {[&] { add_themed_checkbox(kLong, on); }, true},
        {[&] { themed_radio_button(kLong, on); }, true},
        {[&] { dialog_button(kLong, true); }, false},
    };
    for (const auto& control : controls) {
        Drawn drawn = draw(control.draw);
        EXPECT_LE(drawn.item.Max.x, drawn.edge + 0.5f);
        if (control.logs_its_label) {
            EXPECT_NE(drawn.logged.find("\u2026"), std::string::npos) << drawn.logged;
            EXPECT_EQ(drawn.logged.find(kLong), std::string::npos) << drawn.logged;
        }
        // The pointer rests on it past the tooltip's delay.
        ImGui::GetIO().MousePos = drawn.item.GetCenter();
        for (int i = 0; i < 60; ++i) drawn = draw(control.draw);
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->WasActive);
        EXPECT_GE(tip->ContentSize.x,
                  ImGui::CalcTextSize(kLong.data(), kLong.data() + kLong.size()).x - 1.0f)
            << "the whole label";
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        for (int i = 0; i < 3; ++i) draw([] {});
    }
}

TEST_F(LabelElision, ALabelThatFitsOrAWindowThatFitsItsContentKeepsTheWholeLabel) {
    bool on = false;
    Drawn drawn = draw([&] { add_themed_checkbox("Repeat overlay text", on); });
    EXPECT_NE(drawn.logged.find("Repeat overlay text"), std::string::npos) << drawn.logged;
    drawn = draw([&] { dialog_button("Cancel", false); });
    EXPECT_FLOAT_EQ(drawn.item.GetWidth(), dialog_button_width("Cancel"));
    for (int i = 0; i < 3; ++i) drawn = draw([&] { add_themed_checkbox(kLong, on); }, true);
    EXPECT_NE(drawn.logged.find(kLong), std::string::npos) << drawn.logged;
    EXPECT_GT(drawn.item.GetWidth(), 220.0f);
}

}  // namespace
}  // namespace ts::ui
