/*
 * Feeds chosen input times to the timer on one App: 119.5 runs nothing, being 59.5 s after the run
 * at 60.0, and 121.0 becomes the new starting point.
 */
#include "ui/app/frame_polls.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"

namespace ts::ui {
namespace {

TEST(FrameTimers, AutosaveRunsEverySixtySecondsOfInputTime) {
    App app = default_app();
    const struct {
        double input_time;
        double last_autosave;
    } steps[] = {{0.0, 0.0}, {59.9, 0.0}, {60.0, 60.0}, {119.5, 60.0}, {121.0, 121.0}};
    for (const auto& step : steps) {
        run_timers_and_autosave(app, step.input_time);
        EXPECT_EQ(app.recovery.last_autosave_time, step.last_autosave) << step.input_time;
    }
}

}  // namespace
}  // namespace ts::ui
