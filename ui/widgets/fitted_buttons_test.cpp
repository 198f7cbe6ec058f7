// ImGui's buttons, selectables and drop-downs with a label longer than
// their room: cut with "…" inside their box, whole in the tooltip and the
// widget tree; a label that fits is drawn as it is, with its own id.
#include "ui/widgets/fitted_buttons.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <string_view>

#include "ui/testing/logged_text.hpp"
#include "ui/testing/text_layout_faults.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

constexpr std::string_view kLongLabel = "[Åüţö-šížé ţéxţ ţö fíţ ŕédáçţíöñ ŕégíöñ ~~~~~~~~~~~~~~]";

class FittedButtons : public ::testing::Test {
  protected:
    // `body` in a window 220 points wide inside the frame's full-size one:
    // the text it logged, the texts it drew and widgets it recorded, its
    // item and that item's id.
    struct Drawn {
        std::string logged;
        testing::FrameLayout layout;
        ImRect item;
        ImGuiID id = 0;
    };
    Drawn draw(const std::function<void()>& body) {
        Drawn drawn;
        frames.frame([&] {
            drawn.layout = testing::recorded_layout(ImGui::GetCurrentContext(), [&] {
                ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
                ImGui::SetNextWindowSize(ImVec2(220.0f, 200.0f));
                ImGui::Begin("room", nullptr, ImGuiWindowFlags_NoDecoration);
                drawn.logged = logged_text(body);
                drawn.item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                drawn.id = ImGui::GetItemID();
                ImGui::End();
            });
        });
        return drawn;
    }
    testing::WidgetFrame frames;
};

const std::string kLongWithId = std::string(kLongLabel) + "##long";

// Each control, drawn with the label `label`.
struct FittedControl {
    const char* name;
    std::function<void(std::string_view label)> draw;
};

const FittedControl kFittedControls[] = {
    {"a button of its own width",
     [](std::string_view label) { fitted_button(label, ImVec2(120.0f, 0.0f)); }},
    {"a button at the end of a row",
     [](std::string_view label) {
         ImGui::Button("First");
         ImGui::SameLine();
         fitted_button(label);
     }},
    {"a small button", [](std::string_view label) { fitted_small_button(label); }},
    {"a selectable of a set width",
     [](std::string_view label) { fitted_selectable(label, false, 0, ImVec2(150.0f, 0.0f)); }},
    {"a drop-down",
     [](std::string_view label) {
         ImGui::SetNextItemWidth(150.0f);
         if (fitted_combo("##choice", label.substr(0, label.find("##")))) ImGui::EndCombo();
     }},
};

TEST_F(FittedButtons, ALabelTooLongForItsRoomIsCutInsideItsBoxAndShownWholeOnHover) {
    for (const FittedControl& control : kFittedControls) {
        const auto body = [&] { control.draw(kLongWithId); };
        Drawn drawn = draw(body);
        EXPECT_NE(drawn.logged.find("\u2026"), std::string::npos) << control.name << drawn.logged;
        EXPECT_EQ(drawn.logged.find(kLongLabel), std::string::npos) << control.name << drawn.logged;
        EXPECT_LE(drawn.item.Max.x, 40.0f + 220.0f) << control.name;
        for (const testing::TextLayoutFault& f :
             testing::text_layout_faults(drawn.layout.texts, drawn.layout.tree))
            ADD_FAILURE() << control.name << ": " << f.text << " " << f.what;
        // The automation channel finds it by the whole label (a drop-down
        // by its id, which it shows no label for).
        if (std::string_view(control.name) != "a drop-down") {
            const auto node = drawn.layout.tree.nodes.find(drawn.id);
            ASSERT_NE(node, drawn.layout.tree.nodes.end()) << control.name;
            EXPECT_EQ(node->second.label, std::string(kLongLabel)) << control.name;
        }
        // The pointer rests on it past the tooltip's delay.
        ImGui::GetIO().MousePos = drawn.item.GetCenter();
        for (int i = 0; i < 60; ++i) drawn = draw(body);
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        ASSERT_NE(tip, nullptr) << control.name;
        EXPECT_TRUE(tip->WasActive) << control.name;
        EXPECT_GE(
            tip->ContentSize.x,
            ImGui::CalcTextSize(kLongLabel.data(), kLongLabel.data() + kLongLabel.size()).x - 1.0f)
            << control.name << ": the whole label";
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        for (int i = 0; i < 3; ++i) draw([] {});
    }
}

TEST_F(FittedButtons, ALabelThatFitsIsDrawnWholeWithItsOwnId) {
    for (const FittedControl& control : kFittedControls) {
        ImGuiID expected = 0;
        const Drawn drawn = draw([&] {
            control.draw("Print##print");
            expected = ImGui::GetID("Print##print");
        });
        EXPECT_NE(drawn.logged.find("Print"), std::string::npos) << control.name << drawn.logged;
        EXPECT_EQ(drawn.logged.find("\u2026"), std::string::npos) << control.name << drawn.logged;
        if (std::string_view(control.name) != "a drop-down")
            EXPECT_EQ(drawn.id, expected) << control.name << ": the id the label gives";
    }
}

}  // namespace
}  // namespace ts::ui
