// The fake shell waits between frames as the window shell does, so that
// tests and benchmarks see whether something asked for the next frame.
#include "ui/shell/fake_shell.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <thread>

#include "ui/theme/icons.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// One row of the table: what happens after the shell has settled, and whether the wait must then
// report a frame.
struct WaitCase {
    const char* name;
    std::function<void(FakeShell&)> between_frames;
    bool frame_due;
};

TEST(FakeShell, TheNextFrameIsDueOnlyWhenSomethingAskedForIt) {
    const WaitCase cases[] = {
        {"nothing", [](FakeShell&) {}, false},
        {"a repaint asked for before the wait",
         [](FakeShell& shell) { shell.context().request_repaint(); }, true},
        {"a repaint asked for by a worker thread",
         [](FakeShell& shell) {
             // Joining here means the worker's request is complete before the wait starts, so this
             // row tests a wake-up that comes early.
             std::thread(repaint_from_worker(shell.context().weak_from_this())).join();
         },
         true},
        {"a timed repaint", [](FakeShell& shell) { shell.context().request_repaint_after(0.01); },
         true},
        {"a timed repaint later than the wait",
         [](FakeShell& shell) { shell.context().request_repaint_after(30.0); }, false},
        {"pending input", [](FakeShell& shell) { shell.press_key(ImGuiKey_Escape); }, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShell shell;
        // Empty frames let the toolkit settle; otherwise the "nothing" row would find a frame due
        // for that reason alone.
        for (int settle = 0; settle < 3; ++settle) shell.frame([](ShellContext&) {});
        c.between_frames(shell);
        EXPECT_EQ(shell.wait_for_next_frame(100ms), c.frame_due);
    }
}

TEST(FakeShell, AWakeFromAnotherThreadEndsTheWait) {
    FakeShell shell;
    for (int settle = 0; settle < 3; ++settle) shell.frame([](ShellContext&) {});
    std::jthread worker([waker = repaint_from_worker(shell.context().weak_from_this())] {
        // Gives the test thread a chance to start waiting first. Either order passes, since the
        // signal keeps an early wake-up pending.
        std::this_thread::yield();
        waker();
    });
    // The minute is only an upper limit; the wait returns as soon as the waker has fired.
    EXPECT_TRUE(shell.wait_for_next_frame(60s));
}

TEST(FakeShell, ARepaintAskedForDuringAFrameMakesTheNextOneDue) {
    FakeShell shell;
    for (int settle = 0; settle < 3; ++settle) shell.frame([](ShellContext&) {});
    shell.frame([](ShellContext& context) { context.request_repaint(); });
    // A zero wait only polls, so the answer comes from the state the frame left and not from
    // something arriving later.
    EXPECT_TRUE(shell.wait_for_next_frame(0s));
    shell.frame([](ShellContext&) {});
    EXPECT_FALSE(shell.wait_for_next_frame(0s)) << "that frame asked for none";
}

// A tooltip shows once the pointer has rested on its item for the delay,
// which passes with no event to wake the shell.
TEST(FakeShell, ATooltipShowsWhileThePointerRestsWithoutAnotherEvent) {
    FakeShell shell;
    // ImGui's clock advances by this step per frame, so the loop's ten frames at most cover 2
    // seconds of tooltip delay without waiting that long.
    shell.set_time_step(0.2);
    bool shown = false;
    const auto frame = [&] {
        shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::Button("item", ImVec2(100, 40));
            if (ImGui::IsItemHovered()) hover_tooltip("What the item does");
            ImGui::End();
            // ImGui's internal name for its first tooltip window. The window object can outlive
            // its showing, hence the check of Active as well.
            const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
            shown = tooltip != nullptr && tooltip->Active;
        });
    };
    // The host window must exist before the pointer moves, as ImGui looks for the hovered window
    // among those of earlier frames.
    frame();
    shell.move_pointer(ImVec2(50, 20));
    frame();
    // No input is added here, so each further frame must be asked for by the toolkit; if none is,
    // the wait fails and shown stays false.
    for (int drawn = 0; drawn < 10 && !shown && shell.wait_for_next_frame(5s); ++drawn) frame();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace ts::ui
