/*
 * Runs parse_ui_scale over a table of texts and compares the complete result, the scale or the
 * exact message.
 */
#include "ui/settings/ui_scale.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(UiScale, ParsesAutoAndPercentages) {
    const std::string between = "ui-scale must be between 50% and 300%";
    // 50 and 300 are accepted, so both limits belong to the range. "inf" and "nan" parse as
    // numbers and therefore get the range message, while " big " is quoted without its blanks.
    const struct {
        std::string_view text;
        std::expected<UiScale, std::string> want;
    } cases[] = {
        {"auto", UiScale{}},
        {" AUTO ", UiScale{}},
        {"150%", UiScale{1.5F}},
        {"  150  ", UiScale{1.5F}},
        {"150 %%", UiScale{1.5F}},
        {"+50", UiScale{0.5F}},
        {"300", UiScale{3.0F}},
        {"301", std::unexpected(between)},
        {"49.9", std::unexpected(between)},
        {"inf", std::unexpected(between)},
        {"nan", std::unexpected(between)},
        {"", std::unexpected("ui-scale must be auto or a percentage, not ")},
        {" big ", std::unexpected("ui-scale must be auto or a percentage, not big")},
        {"1 50", std::unexpected("ui-scale must be auto or a percentage, not 1 50")},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_ui_scale(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace ts::ui
