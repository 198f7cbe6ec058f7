// The Prepare Form arrangement entries, clicked in headless frames inside an
// open popup.
#include "ui/forms/arrange_entries.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/canvas/testing/menu_frames.hpp"

namespace ts::ui {
namespace {

// A field with a single widget on page 0. The rect holds two corners as x, y, x, y.
forms::FormField field_at(std::string name, std::array<double, 4> rect) {
    forms::FormField field;
    field.name = std::move(name);
    field.widgets.push_back({});
    field.widgets.back().page = 0;
    field.widgets.back().rect = rect;
    return field;
}

TEST(ArrangeEntries, TheTablesKeepMenuOrderAndOperations) {
    EXPECT_EQ(kAlignEntries[4].label, "Center vertically");
    EXPECT_EQ(kAlignEntries[4].operation, ArrangeOp::CenterVertically);
    EXPECT_EQ(kAlignEntries[5].operation, ArrangeOp::CenterHorizontally);
    EXPECT_EQ(kDistributeEntries[1].operation, ArrangeOp::DistributeVertically);
    const ArrangeEntry same_size[] = {{"Height", ArrangeOp::SameHeight},
                                      {"Width", ArrangeOp::SameWidth},
                                      {"Both", ArrangeOp::SameSize}};
    // Stops the test on a size mismatch, so the loop can't index past the end of the local array.
    ASSERT_EQ(kSameSizeEntries.size(), std::size(same_size));
    for (std::size_t i = 0; i < kSameSizeEntries.size(); ++i) {
        EXPECT_EQ(kSameSizeEntries[i].label, same_size[i].label) << i;
        EXPECT_EQ(kSameSizeEntries[i].operation, same_size[i].operation) << i;
    }
}

TEST(ArrangeEntries, ADisabledEntryCannotBeClickedAnEnabledOneArrangesTheSelection) {
    testing::MenuFrames menu;
    // The slot starts with an unrelated edit, so that one left alone, replaced or emptied can be
    // told apart below.
    std::optional<engine::DocumentEdit> pending =
        engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};
    const std::vector<forms::FormField> fields{field_at("a", {100, 10, 150, 30}),
                                               field_at("b", {20, 50, 60, 70})};
    PrepareState selection;
    selection.selected = SelectedWidget{"a", 0};
    selection.also_selected = {{"b", 0}};
    // The context refers to `pending` and `selection` rather than copying them, so later changes
    // to either reach the entry without building it again.
    ArrangeEntryContext context{false, pending, fields, selection};
    const auto body = [&] { translated_check_menu_item(context, ArrangeOp::AlignLeft, "Left"); };
    EXPECT_FALSE(menu.click_row(body, 0)) << "the menu stays open";
    EXPECT_TRUE(pending) << "nothing was done";

    context.enabled = true;
    EXPECT_TRUE(menu.click_row(body, 0));
    ASSERT_TRUE(pending);
    const auto* batch = pending->as<engine::edits::Batch>();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->label, "Align fields");
    // Only "b" is edited: "a" is the primary and stays where it is.
    ASSERT_EQ(batch->edits.size(), 1u);
    const auto* moved = batch->edits[0].as<engine::edits::SetFieldProperties>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->name, "b");
    // The left edge comes from "a" at 100 and the width of 40 is kept, so x goes from 20..60 to
    // 100..140 while y stays 50..70.
    EXPECT_EQ(moved->changes.rect->rect, (std::array<double, 4>{100, 50, 140, 70}));

    // "b" is still in `also_selected`, which shows that further selected widgets without a primary
    // give no arrangement.
    selection.selected.reset();
    pending = engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};
    EXPECT_TRUE(menu.click_row(body, 0));
    EXPECT_FALSE(pending) << "no primary: the slot is emptied";
}

}  // namespace
}  // namespace ts::ui
