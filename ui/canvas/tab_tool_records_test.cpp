/*
 * These tests check that a tab's records are kept apart by type, that reading through a const
 * holder leaves it unchanged, and that records follow the holder when it moves. Two small structs
 * stand in for the tools' records.
 */
#include "ui/canvas/tab_tool_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ts::ui {
namespace {

struct TypedText {
    std::string text;
};
struct DraggedPages {
    std::vector<int> pages;
};

TEST(TabToolRecordsTest, EachRecordTypeHasItsOwnRecordMadeOnFirstUse) {
    TabToolRecords records;
    records.get<TypedText>().text = "draft";
    records.get<DraggedPages>().pages = {2, 3};
    EXPECT_EQ(records.get<TypedText>().text, "draft");
    EXPECT_EQ(records.get<DraggedPages>().pages, (std::vector<int>{2, 3}));
}

TEST(TabToolRecordsTest, ReadingARecordTheTabNeverMadeGivesAnEmptyOneAndMakesNone) {
    TabToolRecords records;
    const TabToolRecords& read = records;
    EXPECT_TRUE(read.get<TypedText>().text.empty());
    // TypedText took its slot number in the read above, so making this later type's record grows
    // the list past it. The next read meets an empty slot instead of a list that is too short.
    records.get<DraggedPages>().pages = {1};
    EXPECT_TRUE(read.get<TypedText>().text.empty());
    // The empty record read before is not the tab's: writing makes its own.
    records.get<TypedText>().text = "typed";
    EXPECT_EQ(read.get<TypedText>().text, "typed");
}

TEST(TabToolRecordsTest, AMovedTabTakesItsRecordsAlong) {
    TabToolRecords first;
    first.get<TypedText>().text = "first";
    TabToolRecords moved = std::move(first);
    EXPECT_EQ(moved.get<TypedText>().text, "first");

    TabToolRecords other;
    other.get<DraggedPages>().pages = {4};
    moved = std::move(other);
    EXPECT_EQ(moved.get<DraggedPages>().pages, (std::vector<int>{4}));
    // Move assignment replaces the whole set instead of merging it, so the "first" text is gone.
    EXPECT_TRUE(moved.get<TypedText>().text.empty());
}

}  // namespace
}  // namespace ts::ui
