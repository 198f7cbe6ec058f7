// Floating scroll bars over a tall window's content: thin at rest, full
// width under the pointer, grabbed across their whole width, and a drag
// asks for the offset that keeps the grab under the pointer.
#include "ui/toolkit/scroll_bars.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

constexpr float kWidth = 400.0f;
constexpr float kHeight = 300.0f;
constexpr float kContent = 1300.0f;  // 1,000 points to scroll

struct BarFrames {
    testing::HeadlessImGui imgui;
    std::optional<FloatingScrollBars> bars;
    bool content_active = false;

    void frame(ImVec2 pointer, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer;
        io.MouseDown[0] = down;
        imgui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("scrolled", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoMove);
            ImGui::PopStyleVar();
            bars.emplace();
            // Content under the bars that would take the pointer.
            ImGui::InvisibleButton("content", ImVec2(kWidth, kContent));
            content_active = ImGui::IsItemActive();
            bars->finish();
            ImGui::End();
        });
    }
    float scroll() { return ImGui::FindWindowByName("scrolled")->Scroll.y; }
    // The window learns its content's height in its first frame.
    void settle(ImVec2 pointer) {
        for (int i = 0; i < 3; ++i) frame(pointer);
    }
};

TEST(FloatingScrollBars, ThinAtRestFullUnderThePointerAndGrabbedAcrossTheFullWidth) {
    BarFrames f;
    const ToolkitStyle& style = toolkit_style(f.imgui.context());
    const ImVec2 away(100, 100);
    f.settle(away);
    EXPECT_TRUE(f.bars->hit_rect(ImGuiAxis_X).GetWidth() <= 0.0f) << "nothing to scroll sideways";
    const ImRect hit = f.bars->hit_rect(ImGuiAxis_Y);
    EXPECT_GE(hit.GetWidth(), style.scroll_bar_width);
    EXPECT_EQ(hit.Max.x, kWidth) << "over the content, at its edge";
    EXPECT_FLOAT_EQ(f.bars->grab_rect(ImGuiAxis_Y).GetWidth(), style.scroll_bar_thin_width);
    f.frame(away, true);
    EXPECT_TRUE(f.content_active) << "a press on the content away from the bar";
    f.frame(away);

    // The pointer beside the thin grab, still in the zone: the bar takes it
    // and grows to its full width within the animation time.
    const ImVec2 near(kWidth - style.scroll_bar_width + 1.0f, 20.0f);
    for (int i = 0; i < 30; ++i) f.frame(near);
    EXPECT_TRUE(f.bars->has_pointer());
    EXPECT_FLOAT_EQ(f.bars->grab_rect(ImGuiAxis_Y).GetWidth(), style.scroll_bar_width);
    f.frame(near, true);
    EXPECT_FALSE(f.content_active) << "the content under the bar does not take the press";
    EXPECT_TRUE(f.bars->scroll_request()) << "the bar does";
}

TEST(FloatingScrollBars, DraggingTheGrabScrollsByTheRatioOfContentToTrack) {
    BarFrames f;
    const float x = kWidth - 2.0f;
    f.settle(ImVec2(x, 10));
    const ImRect grab = f.bars->grab_rect(ImGuiAxis_Y);
    // 300 of 1,300 points shown: the grab is 300 * 300 / 1300 long.
    EXPECT_NEAR(grab.GetHeight(), kHeight * kHeight / kContent, 0.01f);
    const float travel = kHeight - grab.GetHeight();
    f.frame(ImVec2(x, 10), true);
    // The toolkit rounds the pointer down to whole points.
    const float half = std::floor(travel / 2);
    f.frame(ImVec2(x, 10 + half), true);
    ASSERT_TRUE(f.bars->scroll_request());
    EXPECT_NEAR(f.bars->scroll_request()->y, half / travel * 1000.0f, 0.5f);
    f.frame(ImVec2(x, 10 + travel * 2), true);
    EXPECT_NEAR(f.bars->scroll_request()->y, 1000.0f, 0.5f) << "held at the end";
    f.frame(ImVec2(x, 10 + travel * 2), false);
    EXPECT_NEAR(f.scroll(), 1000.0f, 0.5f);
    f.frame(ImVec2(x, 10));
    EXPECT_FALSE(f.bars->scroll_request()) << "nothing asked once released";
}

TEST(FloatingScrollBars, APressBesideTheGrabBringsItsMiddleThere) {
    BarFrames f;
    const float x = kWidth - 2.0f;
    f.settle(ImVec2(x, 250));
    const float grab = f.bars->grab_rect(ImGuiAxis_Y).GetHeight();
    f.frame(ImVec2(x, 250), true);
    ASSERT_TRUE(f.bars->scroll_request());
    const float travel = kHeight - grab;
    EXPECT_NEAR(f.bars->scroll_request()->y, (250 - grab / 2) / travel * 1000.0f, 0.5f);
}

}  // namespace
}  // namespace ts::ui
