/*
 * Pins the toast's timing by passing input times in by hand, with no clock or drawn frame
 * involved.
 */
#include "ui/app/notice.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"

namespace ts::ui {
namespace {

TEST(Notice, ShownForThreeAndAHalfSecondsFromItsFirstShowing) {
    App app = default_app();
    set_notice_text(app, "first");
    set_notice_text(app, "second");
    // Not drawn for a while: the time starts at the first frame that shows it.
    EXPECT_EQ(advance_notice(app, 10.0), "second");
    EXPECT_EQ(app.notice->shown_at, 10.0);
    // 13.5 - 10.0 is exactly 3.5, which is not yet more than the limit.
    EXPECT_EQ(advance_notice(app, 13.5), "second");
    EXPECT_FALSE(advance_notice(app, 13.5001));
    EXPECT_FALSE(app.notice);
}

TEST(Notice, ANewNoticeGetsItsFullTime) {
    App app = default_app();
    set_notice_text(app, "old");
    advance_notice(app, 1.0);
    set_status_message(app, "Saved {name} ({size})", {{"name", "a.pdf"}, {"size", "2 KB"}});
    EXPECT_EQ(app.notice->shown_at, 0.0);
    // Stamped at 4.0, so 7.5 still shows it; the old stamp of 1.0 would have ended it after 4.5.
    EXPECT_EQ(advance_notice(app, 4.0), "Saved a.pdf (2 KB)")
        << "a template without a translation is shown in English, filled";
    EXPECT_EQ(advance_notice(app, 7.5), "Saved a.pdf (2 KB)");
}

}  // namespace
}  // namespace ts::ui
