// The theme button's rows: its icons, the commands of a click and of the
// menu items, and its tooltip.
#include "ui/preferences/theme_menu.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(ThemeRows, IconsLabelsAndCommands) {
    EXPECT_EQ(theme_row(0).icon, "monitor");
    EXPECT_EQ(theme_row(0).next, "view.theme.light");
    EXPECT_EQ(theme_row(1).icon, "sun");
    EXPECT_EQ(theme_row(1).next, "view.theme.dark");
    EXPECT_EQ(theme_row(2).icon, "moon");
    EXPECT_EQ(theme_row(2).next, "view.theme.system");
    EXPECT_EQ(theme_row(2).select, "view.theme.dark");
    EXPECT_EQ(theme_button_tooltip(1), "Display theme: Light gray");
    EXPECT_EQ(theme_button_tooltip(2), "Display theme: Dark gray");
}

}  // namespace
}  // namespace ts::ui
