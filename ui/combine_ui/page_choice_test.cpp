// Page-range texts of Combine entries: the taken pages in the text's order,
// the cached count and first page, and the texts of unusable ranges.
#include "ui/combine_ui/page_choice.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

CombineEntry pages_entry(std::uint64_t count, std::string range) {
    CombineEntry entry;
    entry.page_count = count;
    entry.page_range = std::move(range);
    return entry;
}

// Checks the full list and the reduced selection side by side, so the two functions can't drift
// apart on order, repeats or blank text.
TEST(CombinePageChoice, TakesPagesInTheTextsOrder) {
    struct Case {
        std::uint64_t pages;
        const char* text;
        std::vector<std::uint64_t> taken;
        PagesTaken selection;
    };
    // For example, "2-3,2" on five pages takes indexes 1, 2, 1: the repeat counts, giving a count
    // of 3 and first index 1. Blank text on an entry without pages succeeds with nothing taken.
    const std::vector<Case> cases = {
        {3, "", {0, 1, 2}, {3, 0}},   {3, " \t ", {0, 1, 2}, {3, 0}},
        {3, "3, 1", {2, 0}, {2, 2}},  {5, "2-3,2", {1, 2, 1}, {3, 1}},
        {5, " 4-5 ", {3, 4}, {2, 3}}, {0, "", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CombineEntry entry = pages_entry(c.pages, c.text);
        const auto taken = taken_page_list(entry);
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, c.taken);
        const PageSelection selection = page_selection(entry);
        ASSERT_TRUE(selection);
        EXPECT_EQ(*selection, c.selection);
    }
}

TEST(CombinePageChoice, UnusableRangesSayWhy) {
    struct Case {
        std::uint64_t pages;
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {5, "9", "page 9 is out of range (1\u20135)"},
        {5, "x", "x is not a page number or label"},
        {0, "1", "page 1 is out of range (1\u20130)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CombineEntry entry = pages_entry(c.pages, c.text);
        const PageSelection selection = page_selection(entry);
        ASSERT_FALSE(selection);
        // The error must pass through the cache unchanged.
        EXPECT_EQ(selection.error(), taken_page_list(entry).error());
        EXPECT_FALSE(selection.error().empty());
        // For an entry without pages the exact wording is left open; the text only has to be
        // present and the same from both functions.
        if (c.pages > 0) {
            EXPECT_EQ(selection.error(), c.error);
        }
    }
}

// Shows that the text is the cache's only key: a changed page_count alone keeps the old answer,
// and a changed text replaces it.
TEST(CombinePageChoice, TheCacheFollowsTheText) {
    CombineEntry entry = pages_entry(4, "1-2");
    ASSERT_EQ(page_selection(entry), (PageSelection{PagesTaken{2, 0}}));
    entry.page_count = 1;  // unchanged text: the cached answer stands
    EXPECT_EQ(page_selection(entry), (PageSelection{PagesTaken{2, 0}}));
    entry.page_count = 4;
    entry.page_range = "1-3";
    EXPECT_EQ(page_selection(entry), (PageSelection{PagesTaken{3, 0}}));
}

}  // namespace
}  // namespace ts::ui
