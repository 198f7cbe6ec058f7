// The Prepare Form arrangement entries, clicked in headless frames inside an
// open popup.
#include "ui/forms/arrange_entries.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/canvas/testing/menu_frames.hpp"

namespace ts::ui {
namespace {

TEST(ArrangeEntries, TheTablesKeepMenuOrderAndCodes) {
    EXPECT_EQ(kAlignEntries[4].label, "Center vertically");
    EXPECT_EQ(kAlignEntries[4].operation, 5);
    EXPECT_EQ(kAlignEntries[5].operation, 4);
    EXPECT_EQ(kSameSizeEntries[0].label, "Height");
    EXPECT_EQ(kSameSizeEntries[0].operation, 9);
    EXPECT_EQ(kDistributeEntries[1].operation, 7);
}

TEST(ArrangeEntries, ADisabledEntryCannotBeClickedAnEnabledOneReplacesTheEdit) {
    testing::MenuFrames menu;
    std::optional<engine::DocumentEdit> pending =
        engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};
    const std::vector<SelectedWidget> selection{{"a", 0}, {"b", 0}};
    ArrangeEntryContext context{false, pending, nullptr, selection};
    const auto body = [&] { translated_check_menu_item(context, 0, "Left"); };
    EXPECT_FALSE(menu.click_row(body, 0)) << "the menu stays open";
    EXPECT_TRUE(pending) << "nothing was done";

    context.enabled = true;
    EXPECT_TRUE(menu.click_row(body, 0));
    EXPECT_FALSE(pending) << "no arrangement: the slot is emptied";
}

}  // namespace
}  // namespace ts::ui
