#include "ui/dialogs/recovery_prompt.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(Recovering, AgeTextsHaveNoUnitPastHours) {
    const struct {
        std::uint64_t elapsed;
        const char* text;
    } cases[] = {{0, "just now"},   {59, "just now"},  {60, "1 min ago"},      {3599, "59 min ago"},
                 {3600, "1 h ago"}, {7199, "1 h ago"}, {3 * 86400, "72 h ago"}};
    for (const auto& c : cases) {
        EXPECT_EQ(snapshot_age_text(1000000 + c.elapsed, 1000000), c.text) << c.elapsed;
    }
    EXPECT_EQ(snapshot_age_text(100, 200), "just now") << "a clock set back";
    RecoveryMeta meta;
    meta.saved_at = 400;
    EXPECT_EQ(recovery_row_age(1000, meta), "10 min ago");
    meta.encrypted = true;
    EXPECT_EQ(recovery_row_age(1000, meta), "10 min ago \u00b7 password-protected");
}

}  // namespace
}  // namespace ts::ui
