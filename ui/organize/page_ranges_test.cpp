/*
 * Checks the page list parser and the formatter against tables of texts, comparing whole results,
 * so an error must carry the right number or item and not just be an error. The formatter's output
 * is also parsed again, which ties the two functions together. The limits on pages and on text
 * length are tested at their edges.
 */
#include "ui/organize/page_ranges.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace ts::ui {
namespace {

using Pages = std::vector<std::uint64_t>;

// `n` is the number as typed, counted from 1, not an index.
print::PrintError out_of_range(std::uint64_t n, std::uint64_t count) {
    return {print::PageOutOfRange{n, count}};
}
print::PrintError not_a_page(std::string text) { return {print::NotAPage{std::move(text)}}; }

TEST(PageRanges, DistinctPagesInAscendingOrderOrTheWrongItem) {
    // "5-3;1" covers a backward range and the second separator. "0" reads as a number and is
    // therefore out of range, not "no page"; a range with a bad side is named whole.
    const struct {
        std::string_view text;
        std::expected<Pages, print::PrintError> want;
    } cases[] = {
        {"1-3, 5", Pages{0, 1, 2, 4}},
        {"5-3;1", Pages{0, 2, 3, 4}},
        {"2,2,2", Pages{1}},
        {"   ", Pages{}},
        {"+10", Pages{9}},
        {"1,,2", std::unexpected(not_a_page(""))},
        {"0", std::unexpected(out_of_range(0, 10))},
        {"11", std::unexpected(out_of_range(11, 10))},
        {"2-11", std::unexpected(out_of_range(11, 10))},
        {"-3", std::unexpected(not_a_page("-3"))},
        {"a", std::unexpected(not_a_page("a"))},
        {"2-b", std::unexpected(not_a_page("2-b"))},
        {"1-2-3", std::unexpected(not_a_page("1-2-3"))},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_page_ranges(c.text, 10), c.want) << c.text;
}

// The first range uses up the budget exactly and passes. Page 7 is already chosen, but it still
// costs one, so it is the item refused.
TEST(PageRanges, BudgetOfAMillionPages) {
    const auto whole = parse_page_ranges("1-1000000", 1'000'000);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), 1'000'000u);
    EXPECT_EQ(parse_page_ranges("1-1000000, 7", 1'000'000), std::unexpected(not_a_page("7")));
}

TEST(PageRanges, LongTextRefusedBeforeSplitting) {
    // Valid items throughout, so only the length can refuse it.
    std::string text(16385, ',');
    // Two bytes replace one comma, which makes 16386 bytes. The 80 characters kept are this one
    // and 79 commas, 81 bytes in all.
    text.replace(0, 1, "\u00E9");  // a two-byte character: the refusal cuts by characters
    const auto refused = parse_page_ranges(text, 10);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), not_a_page("\u00E9" + std::string(79, ',')));
    // Exactly at the limit: the blanks pass the length check and trim down to an empty list.
    EXPECT_TRUE(parse_page_ranges(std::string(16384, ' '), 10).has_value());
}

TEST(PageSetText, RunsOfOneBasedNumbers) {
    const std::pair<std::set<std::uint64_t>, std::string> cases[] = {
        {{}, ""},
        {{7}, "8"},
        {{3, 4}, "4-5"},
        {{0, 2, 4}, "1, 3, 5"},
        {{0, 1, 2, 5}, "1-3, 6"},
        {{0, 1, 2, 4, 6, 7}, "1-3, 5, 7-8"},
    };
    for (const auto& [pages, text] : cases) {
        EXPECT_EQ(format_page_set(pages), text);
        if (!pages.empty()) {
            // Ten pages are enough for the highest index in the table, 7.
            const auto parsed = parse_page_ranges(text, 10);
            ASSERT_TRUE(parsed.has_value()) << text;
            EXPECT_EQ(std::set<std::uint64_t>(parsed->begin(), parsed->end()), pages)
                << "the text reads back as the same pages";
        }
    }
}

}  // namespace
}  // namespace ts::ui
