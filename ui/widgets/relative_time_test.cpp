/*
 * Checks the phrases against a fixed `now` passed as the second argument, so the results do not
 * depend on when the test runs.
 */
#include "ui/widgets/relative_time.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

using namespace std::chrono;

TEST(FormatRelativeTime, PhrasesOnAFakeClock) {
    // 2024-03-12 10:00:00 UTC.
    const FileTime now = sys_days{year{2024} / 3 / 12} + hours(10);
    // The rows sit at the limits: 59.9 s is still "just now" and 60 s is a minute, seven days less
    // one second gives 6 days and seven full days give the date.
    const struct {
        FileTime modified;
        std::string_view want;
    } cases[] = {
        {now + hours(1), "just now"},
        {now - milliseconds(59900), "just now"},
        {now - seconds(60), "1 min ago"},
        {now - minutes(59) - seconds(59), "59 min ago"},
        {now - hours(1), "1 h ago"},
        {now - hours(23) - minutes(59), "23 h ago"},
        {now - hours(24), "yesterday"},
        {now - hours(47), "yesterday"},
        {now - hours(48), "2 days ago"},
        {now - hours(24 * 7) + seconds(1), "6 days ago"},
        {now - hours(24 * 7), "2024-03-05"},
        {sys_days{year{1969} / 12 / 31} + hours(23), "1969-12-31"},
    };
    for (const auto& c : cases) {
        // A failure also prints the age in seconds, which tells the rows apart.
        EXPECT_EQ(format_relative_time(c.modified, now), c.want)
            << duration_cast<seconds>(now - c.modified).count();
    }
}

}  // namespace
}  // namespace ts::ui
