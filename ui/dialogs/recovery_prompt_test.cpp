/*
 * Checks the wording of snapshot ages at the edges of each unit and the colour the age is drawn
 * in. The functions tested take the current time as an argument, so fixed numbers replace the
 * clock.
 */
#include "ui/dialogs/recovery_prompt.hpp"

#include <gtest/gtest.h>

#include "ui/theme/palette.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The last row shows that days are not a unit: three days are 259200 seconds, which read 72 hours.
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
    // 1000 - 400 is 600 seconds, ten minutes.
    EXPECT_EQ(recovery_row_age(1000, meta), "10 min ago");
    meta.encrypted = true;
    EXPECT_EQ(recovery_row_age(1000, meta), "10 min ago \u00b7 password-protected");
}

// The age is the row's only text with a digit.
TEST(Recovering, TheAgeIsInTheSecondaryTextColour) {
    testing::WidgetFrame ui;
    const ThemePalette& palette = light_palette();
    RecoveryState recovery;
    RecoveryMeta meta;
    meta.name = "report.pdf";
    meta.saved_at = 400;
    recovery.candidates.push_back(meta);
    ui.frame([&] { recovery_rows(recovery, 1000, palette); });
    // Drawn a second time because ImGui fits the columns to widths measured in the frame before.
    ui.frame([&] { recovery_rows(recovery, 1000, palette); });
    const std::vector<testing::DrawnGlyph> drawn =
        testing::drawn_glyphs(font_for(ui.context(), FontId{}), u'1');
    ASSERT_EQ(drawn.size(), 1u) << "the 1 of \"10 min ago\"";
    EXPECT_EQ(drawn[0].color, to_imgui(palette.text_secondary));
}

}  // namespace
}  // namespace ts::ui
