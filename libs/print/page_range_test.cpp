/*
 * Runs typed page lists through parse_print_page_range and compares the complete result, either
 * the list of pages or the exact error. The first test is a table without labels, the second adds
 * labels with and without dashes, and the third covers the subset and the reversal. The last one
 * checks the limit on the length of a list. Expected pages are written as 1-based numbers and
 * converted by the pages helper.
 */
#include "print/page_range.hpp"

#include <gtest/gtest.h>

namespace ts::print {
namespace {

PrintError out_of_range(std::uint64_t n, std::uint64_t count) { return {PageOutOfRange{n, count}}; }
PrintError not_a_page(std::string text) { return {NotAPage{std::move(text)}}; }

// 1-based page numbers read easier in the table than indices.
PageList pages(std::initializer_list<std::uint64_t> numbers) {
    PageList list;
    for (const std::uint64_t number : numbers) list.push_back(number - 1);
    return list;
}

TEST(PrintPageRange, ReadsNumbersRangesAndErrors) {
    const std::vector<std::string> no_labels;
    // Some rows differ in ways that are easy to miss. With no pages, missing text gives NoPages,
    // but "-" names a first page and so gives page 1 out of range. The largest 64-bit number can
    // be read and is out of range, while the 20-digit row of nines does not fit and is not a page
    // at all.
    const struct {
        std::optional<std::string_view> text;
        std::uint64_t count;
        std::expected<PageList, PrintError> want;
    } cases[] = {
        {std::nullopt, 3, pages({1, 2, 3})},
        {" \t ", 3, pages({1, 2, 3})},
        {std::nullopt, 0, std::unexpected(PrintError{NoPages{}})},
        {" , ;; ,", 3, std::unexpected(PrintError{NoPages{}})},
        {"2 - 4 ; 7", 10, pages({2, 3, 4, 7})},
        {"-3", 10, pages({1, 2, 3})},
        {"8-", 10, pages({8, 9, 10})},
        {"-", 4, pages({1, 2, 3, 4})},
        {"-", 0, std::unexpected(out_of_range(1, 0))},
        {"4-2", 10, pages({4, 3, 2})},
        {"1,1", 10, pages({1, 1})},
        {"1-3,2", 10, pages({1, 2, 3, 2})},
        {"+3", 10, pages({3})},
        {"0", 10, std::unexpected(out_of_range(0, 10))},
        {"11", 10, std::unexpected(out_of_range(11, 10))},
        {"3.5", 10, std::unexpected(not_a_page("3.5"))},
        {"x", 10, std::unexpected(not_a_page("x"))},
        {"1-x", 10, std::unexpected(not_a_page("x"))},
        {"1, 2, y", 10, std::unexpected(not_a_page("y"))},
        {"+", 10, std::unexpected(not_a_page("+"))},
        {"99999999999999999999", 10, std::unexpected(not_a_page("99999999999999999999"))},
        {"18446744073709551615", 10, std::unexpected(out_of_range(18446744073709551615u, 10))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_print_page_range(c.text, c.count, no_labels, PageSubset::All, false), c.want)
            << c.text.value_or("(none)");
    }
}

TEST(PrintPageRange, LabelsWinOverNumbersAndMayContainDashes) {
    const std::vector<std::string> roman{"i", "ii", "iii", "1", "2"};
    // The right side is the label "2" on the fifth page, not page number 2, so the range runs over
    // indices 1 to 4.
    EXPECT_EQ(parse_print_page_range("ii-2", 5, roman, PageSubset::All, false), pages({2, 3, 4, 5}));
    EXPECT_EQ(parse_print_page_range("1", 5, roman, PageSubset::All, false), pages({4}));

    const std::vector<std::string> dashed{"A-1", "A-2", "A-3", "A-4", "A-5"};
    // Only the middle dash leaves a label on both sides.
    EXPECT_EQ(parse_print_page_range("A-1-A-3", 5, dashed, PageSubset::All, false), pages({1, 2, 3}));
    EXPECT_EQ(parse_print_page_range("A-2", 5, dashed, PageSubset::All, false), pages({2}));
    // The second dash leaves "A-4" on the left and nothing on the right, so the range runs to the
    // last page.
    EXPECT_EQ(parse_print_page_range("A-4-", 5, dashed, PageSubset::All, false), pages({4, 5}));
}

TEST(PrintPageRange, SubsetCountsListPositionsThenReverses) {
    const std::vector<std::string> no_labels;
    // Positions 1, 3 and 5 of the list hold pages 2, 4 and 6, so the odd subset gives even page
    // numbers here.
    EXPECT_EQ(parse_print_page_range("2-6", 10, no_labels, PageSubset::Odd, false), pages({2, 4, 6}));
    EXPECT_EQ(parse_print_page_range("1-5", 10, no_labels, PageSubset::Odd, true), pages({5, 3, 1}));
    EXPECT_EQ(parse_print_page_range("1", 10, no_labels, PageSubset::Even, false),
              std::unexpected(PrintError{NoPages{}}));
    // Three entries have one even position, so the reversal has nothing to change.
    EXPECT_EQ(apply_page_subset(pages({7, 8, 9}), PageSubset::Even, true), pages({8}));
}

TEST(PrintPageRange, RefusesAListTooLongToHold) {
    // Each part alone is fine; repeated, they would ask for billions of pages.
    std::string text;
    // Sixteen parts make 16,000,000 pages, which fits under the limit of 16,777,216; the
    // seventeenth is refused.
    for (int part = 0; part < 200; ++part) text += "1-1000000,";
    const auto result = parse_print_page_range(text, 1'000'000, {}, PageSubset::All, false);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), not_a_page("1-1000000"));
}

}  // namespace
}  // namespace ts::print
