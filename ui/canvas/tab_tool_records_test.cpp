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
    records.get<DraggedPages>().pages = {1};
    EXPECT_TRUE(read.get<TypedText>().text.empty());
    // The empty record read before is not the tab's: writing makes its own.
    records.get<TypedText>().text = "typed";
    EXPECT_EQ(read.get<TypedText>().text, "typed");
}

TEST(TabToolRecordsTest, TabsKeepTheirRecordsApartThroughCopiesAndMoves) {
    TabToolRecords first;
    first.get<TypedText>().text = "first";
    TabToolRecords copy = first;
    copy.get<TypedText>().text = "copy";
    EXPECT_EQ(first.get<TypedText>().text, "first");

    TabToolRecords moved = std::move(first);
    EXPECT_EQ(moved.get<TypedText>().text, "first");
    moved = copy;
    EXPECT_EQ(moved.get<TypedText>().text, "copy");
    copy.get<TypedText>().text = "changed";
    EXPECT_EQ(moved.get<TypedText>().text, "copy");
}

}  // namespace
}  // namespace ts::ui
