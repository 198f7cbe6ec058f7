#include "ui/app/notice.hpp"

#include <gtest/gtest.h>

#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

TEST(Notice, ANewNoticeReplacesTheOldOneWithItsFullTime) {
    App app = default_app();
    set_notice_text(app, "old");
    app.notice.notice_shown_at = 1.0;
    set_status_message(app, "Saved {name} ({size})", {{"name", "a.pdf"}, {"size", "2 KB"}});
    EXPECT_EQ(app.notice.notice, "Saved a.pdf (2 KB)")
        << "a template without a translation is shown in English, filled";
    EXPECT_EQ(app.notice.notice_shown_at, 0.0);
}

TEST(Notice, EngineErrorsShowTheirDisplayText) {
    App app = default_app();
    set_notice_text(app, "old");
    app.notice.notice_shown_at = 2.0;
    const auto error = engine::EngineError::of(engine::EngineError::Kind::NoSuchDocument);
    set_notice_display(app, error);
    EXPECT_EQ(app.notice.notice, engine::engine_error_text(error));
    EXPECT_FALSE(app.notice.notice->empty());
    EXPECT_EQ(app.notice.notice_shown_at, 0.0);
}

TEST(Notice, TheFramesShowItForThreeAndAHalfSecondsAndKeepRepainting) {
    AppFrames frames;
    frames.start();
    frames.shell.set_time_step(0.5);
    set_notice_text(frames.app, "Saved");
    const std::uint64_t repaints = frames.shell.context().repaint_requests();
    frames.frame();
    const double first_shown = frames.app.notice.notice_shown_at;
    EXPECT_GT(first_shown, 0.0) << "stamped by the first frame that draws it";
    EXPECT_GT(frames.shell.context().repaint_requests(), repaints)
        << "frames keep coming, so it goes away without input";
    for (int i = 0; i < 7; ++i) frames.frame();  // 3.5 s later
    EXPECT_EQ(frames.app.notice.notice, "Saved");
    frames.frame();
    EXPECT_FALSE(frames.app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
