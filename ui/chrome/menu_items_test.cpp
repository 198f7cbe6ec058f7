#include "ui/chrome/menu_items.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(RecentFilesHeight, ContentLessTwentyFourButAtLeastForty) {
    EXPECT_EQ(recent_files_height(900), 876);
    EXPECT_EQ(recent_files_height(60), 40);
    EXPECT_EQ(recent_files_height(0), 40);
}

}  // namespace
}  // namespace ts::ui
