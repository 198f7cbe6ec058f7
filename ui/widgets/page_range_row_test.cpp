#include "ui/widgets/page_range_row.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(PageRange, PagesOfAChoice) {
    using S = PageSubset;
    struct Case {
        PageRangeChoice choice;
        std::uint64_t count;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {{true, 1, 1, S::AllInRange}, 0, {}},   {{false, 0, 3, S::AllInRange}, 10, {0, 1, 2}},
        {{false, 4, 2, S::AllInRange}, 10, {}}, {{false, 2, 99, S::Even}, 5, {1, 3}},
        {{false, 5, 5, S::Even}, 5, {}},        {{false, 5, 5, S::Odd}, 5, {4}},
        {{true, 40, 0, S::Odd}, 5, {0, 2, 4}},  // from and to are ignored
        {{true, 0, 0, S::Even}, 4, {1, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pages_in_range_subset(c.choice, c.count), c.expected)
            << c.choice.all_pages << " " << c.choice.from << "-" << c.choice.to << " of "
            << c.count;
    }
}

}  // namespace
}  // namespace ts::ui
