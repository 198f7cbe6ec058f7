/*
 * Checks the window frame's measurements with exact numbers, then its behaviour by playing mouse
 * input into a fake shell. An interactive test places a click, runs a frame that draws the widget,
 * and reads the window commands the shell has collected. That list grows until the test clears it,
 * so a clear separates one step from the next. The tests write the viewport state themselves, and
 * in_window gives the buttons and the title bar a strip at a known place.
 */
#include "ui/chrome/window_frame.hpp"

#include <gtest/gtest.h>

#include "ui/shell/fake_shell.hpp"
#include <functional>

namespace ts::ui {
namespace {

using command::ResizeDirection;

// Counts commands of one type and lets others pass, so a test can demand exactly one without
// fixing what else is sent.
template <typename T>
std::size_t count_sent(FakeShell& shell) {
    std::size_t n = 0;
    for (const ViewportCommand& c : shell.sent()) n += std::holds_alternative<T>(c) ? 1 : 0;
    return n;
}

// Thirty points are fewer than two corner lengths of 16, so opposite corners overlap: the eastern
// ones start at 30 - 16 = 14 while the western ones reach 16.
TEST(ResizeZones, ThirtyPointWindow) {
    using D = ResizeDirection;
    struct Row {
        ImRect rect;
        D direction;
    };
    // A corner is two rectangles, the second without the 5 points the first already covers. The
    // order matters, since zones are compared by index.
    const Row expected[] = {
        {{0, 0, 16, 5}, D::NorthWest},   {{0, 5, 5, 16}, D::NorthWest},
        {{14, 0, 30, 5}, D::NorthEast},  {{25, 5, 30, 16}, D::NorthEast},
        {{0, 25, 16, 30}, D::SouthWest}, {{0, 14, 5, 25}, D::SouthWest},
        {{14, 25, 30, 30}, D::SouthEast}, {{25, 14, 30, 25}, D::SouthEast},
        // The edges between the corners have no length left.
        {{16, 0, 16, 5}, D::North},      {{16, 25, 16, 30}, D::South},
        {{0, 16, 5, 16}, D::West},       {{25, 16, 30, 16}, D::East},
    };
    const auto zones = resize_zones(ImRect(0, 0, 30, 30));
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(zones[i].rect.Min.x, expected[i].rect.Min.x) << i;
        EXPECT_EQ(zones[i].rect.Min.y, expected[i].rect.Min.y) << i;
        EXPECT_EQ(zones[i].rect.Max.x, expected[i].rect.Max.x) << i;
        EXPECT_EQ(zones[i].rect.Max.y, expected[i].rect.Max.y) << i;
        EXPECT_EQ(zones[i].direction, expected[i].direction) << i;
    }
    // A window smaller than a corner never gives a zone of negative size.
    for (const ResizeZone& zone : resize_zones(ImRect(0, 0, 3, 3))) {
        EXPECT_GE(zone.rect.GetWidth(), 0.0f);
        EXPECT_GE(zone.rect.GetHeight(), 0.0f);
    }
}

TEST(WindowFrame, Measures) {
    EXPECT_EQ(frame_outline_alpha(true), 160);
    EXPECT_EQ(frame_outline_alpha(false), 60);
    EXPECT_EQ(window_buttons_width(0), 0.0f);
    EXPECT_EQ(window_buttons_width(1), 24.0f);
    // Three buttons of 24 and the two gaps of 6 between them.
    EXPECT_EQ(window_buttons_width(3), 84.0f);
    const Color32 text{200, 100, 50, 255};
    // The expected fills are 0.1, 0.16 and 0.28 of all four channels, alpha included: 255 gives
    // 25.5, 40.8 and 71.4, rounded to 26, 41 and 71. Pressed wins over hovered.
    EXPECT_EQ(window_button_fill(text, false, false), (Color32{20, 10, 5, 26}));
    EXPECT_EQ(window_button_fill(text, false, true), (Color32{32, 16, 8, 41}));
    EXPECT_EQ(window_button_fill(text, true, true), (Color32{56, 28, 14, 71}));
    // Rounded to whole points (halves away from zero), then onto pixel centres.
    const ImVec2 p = glyph_point(ImVec2(100.5f, 50.0f), ImVec2(4, 11));
    // x is 100.5 - 8 + 4 = 96.5, rounded to 97; y is 50 - 8 + 11 = 53.
    EXPECT_EQ(p.x, 97.5f);
    EXPECT_EQ(p.y, 53.5f);
}

TEST(WindowFrame, OneBeginResizePerDragAndNothingWhileMaximized) {
    FakeShell shell;
    // Clicks at five points 10 apart, one per frame, must count as one drag; the last frame has no
    // click.
    const auto drag = [&](ImVec2 from) {
        for (int i = 0; i < 5; ++i) {
            shell.click(ImVec2(from.x + 10.0f * static_cast<float>(i), from.y));
            shell.frame([](ShellContext& c) { window_frame(c); });
        }
        shell.frame([](ShellContext& c) { window_frame(c); });
    };
    drag(ImVec2(700, 2));
    ASSERT_EQ(count_sent<command::BeginResize>(shell), 1u);
    EXPECT_EQ(std::get<command::BeginResize>(shell.sent().back()).direction,
              ResizeDirection::North);
    shell.sent().clear();
    drag(ImVec2(1437, 917));
    ASSERT_EQ(count_sent<command::BeginResize>(shell), 1u);
    EXPECT_EQ(std::get<command::BeginResize>(shell.sent().back()).direction,
              ResizeDirection::SouthEast);

    shell.sent().clear();
    shell.context().viewport().maximized = true;
    drag(ImVec2(700, 2));
    EXPECT_TRUE(shell.sent().empty());
    // Maximized goes back to unknown, so full screen alone has to silence the frame.
    shell.context().viewport().maximized = std::nullopt;
    shell.context().viewport().fullscreen = true;
    drag(ImVec2(700, 2));
    EXPECT_TRUE(shell.sent().empty());
}

void in_window(const std::function<void()>& body) {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::SetNextWindowSize(ImVec2(400, 38));
    ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    // Puts the first widget in the window's very corner, past the padding, so test positions count
    // from (100, 100).
    ImGui::SetCursorScreenPos(ImVec2(100, 100));
    body();
    ImGui::End();
}

TEST(WindowButtons, ClicksBecomeWindowCommands) {
    FakeShell shell;
    const WindowButton buttons[] = {WindowButton::Minimize, WindowButton::MaximizeRestore,
                                    WindowButton::Close};
    const auto frame = [&] {
        shell.frame([&](ShellContext& c) { in_window([&] { window_buttons(c, buttons); }); });
    };
    // A first frame lays the window out, because ImGui finds what the mouse is over among windows
    // it already knows.
    frame();
    // Buttons at x 100, 130, 160 (24 wide, 6 apart), y 100.
    const auto click = [&](float x) {
        shell.sent().clear();
        shell.click(ImVec2(x, 112));
        // Two frames, so a widget that reacts to the release has had its turn before the commands
        // are read.
        frame();
        frame();
    };
    click(112);
    ASSERT_EQ(shell.sent().size(), 1u);
    EXPECT_TRUE(std::get<command::SetMinimized>(shell.sent()[0]).on);
    click(142);
    ASSERT_EQ(shell.sent().size(), 1u);
    EXPECT_TRUE(std::get<command::SetMaximized>(shell.sent()[0]).on);
    // The button must send the opposite of the reported state, so the same click now restores.
    shell.context().viewport().maximized = true;
    click(142);
    ASSERT_EQ(shell.sent().size(), 1u);
    EXPECT_FALSE(std::get<command::SetMaximized>(shell.sent()[0]).on);
    click(172);
    ASSERT_EQ(shell.sent().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<command::Close>(shell.sent()[0]));
    // The gap between two buttons does nothing.
    click(127);
    EXPECT_TRUE(shell.sent().empty());
}

TEST(TitleBar, DragMovesAndDoubleClickMaximizes) {
    FakeShell shell;
    const auto frame = [&] {
        shell.frame([&](ShellContext& c) {
            in_window([&] {
                title_bar_interaction(c, 7);
                // A button on top keeps the pointer for itself.
                ImGui::SetCursorScreenPos(ImVec2(400, 100));
                ImGui::Button("on top", ImVec2(50, 38));
            });
        });
    };
    frame();
    for (int i = 0; i < 5; ++i) {
        shell.click(ImVec2(200.0f + 10.0f * static_cast<float>(i), 110));
        frame();
    }
    frame();
    EXPECT_EQ(count_sent<command::BeginMove>(shell), 1u);

    shell.sent().clear();
    shell.click(ImVec2(200, 110));
    frame();
    frame();
    shell.click(ImVec2(200, 110));
    frame();
    frame();
    // Two clicks at one spot make one toggle, not two; other command types are not counted here.
    ASSERT_EQ(count_sent<command::SetMaximized>(shell), 1u);

    // The same drag, begun at x 410 on the button that spans 400 to 450, must send nothing at all.
    shell.sent().clear();
    for (int i = 0; i < 5; ++i) {
        shell.click(ImVec2(410.0f + 10.0f * static_cast<float>(i), 110));
        frame();
    }
    frame();
    EXPECT_TRUE(shell.sent().empty());
}

}  // namespace
}  // namespace ts::ui
