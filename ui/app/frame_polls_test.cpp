#include "ui/app/frame_polls.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/testing/app_frames.hpp"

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

TEST(ExportProgress, CountsFromTwoAndEndsWithItsMessage) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    auto progress = std::make_shared<ExportProgress>();
    app.transfers.export_progress = progress;
    const struct {
        ExportProgress::State state;
        std::uint64_t done, total;
        const char* notice;
    } cases[] = {
        {ExportProgress::State::NotCounting, 0, 5, ""},
        {ExportProgress::State::Counting, 0, 1, ""},
        {ExportProgress::State::Counting, 2, 5, "Exporting… 2 of 5"},
    };
    for (const auto& c : cases) {
        app.notice.notice.reset();
        {
            const std::lock_guard lock(progress->lock);
            progress->state = c.state;
            progress->done = c.done;
            progress->total = c.total;
        }
        frames.shell.context().take_due_repaint(ShellContext::RepaintClock::now() +
                                                std::chrono::hours(2));
        frames.frame();
        EXPECT_EQ(app.notice.notice.value_or(""), c.notice);
        EXPECT_TRUE(frames.shell.context().repaint_deadline()) << "progress keeps moving";
    }
    {
        const std::lock_guard lock(progress->lock);
        progress->state = ExportProgress::State::Finished;
        progress->message = "Exported 5 pages";
    }
    frames.frame();
    EXPECT_EQ(app.notice.notice.value_or(""), "Exported 5 pages");
    EXPECT_FALSE(app.transfers.export_progress);
}

}  // namespace
}  // namespace ts::ui
