// The View menu's theme commands, run through the dispatcher.
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

TEST(ThemeCommands, ThemeToggleFollowsTheVisualsInEffect) {
    AppFrames frames;
    App& app = frames.app;
    // The stored 0 says nothing about light or dark, so only dark_applied can lead the toggle to
    // 1.
    app.settings.theme = 0;
    app.look.dark_applied = true;
    EXPECT_TRUE(run_command(app, "view.theme"));
    EXPECT_EQ(app.settings.theme, 1);
    // Set by hand, so the second toggle doesn't rest on what the first one resolved.
    app.look.dark_applied = false;
    EXPECT_TRUE(run_command(app, "view.theme"));
    EXPECT_EQ(app.settings.theme, 2);
    EXPECT_TRUE(run_command(app, "view.theme.system"));
    EXPECT_EQ(app.settings.theme, 0);
}

}  // namespace
}  // namespace ts::ui
