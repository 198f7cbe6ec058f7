// The orders of the Combine list: natural names, the column sort, moving a
// set of entries and the grid's row step.
#include "ui/combine_ui/combine_order.hpp"

#include <gtest/gtest.h>

#include <random>

namespace ts::ui {
namespace {

// Joins the names with commas in list order, so a whole ordering can be compared as one string.
std::string names_of(const CombineState& combine) {
    std::string names;
    for (const CombineEntry& entry : combine.combine_files)
        names += (names.empty() ? "" : ",") + entry.name;
    return names;
}

// Gives each entry its id as render_key too, and one page, which the page range in the sort test
// relies on.
CombineEntry named_entry(std::string name, std::uint64_t id) {
    CombineEntry entry;
    entry.name = std::move(name);
    entry.id = entry.render_key = id;
    entry.page_count = 1;
    return entry;
}

// Ids are handed out in list order from next_entry_id. The move tests below count on that: ids 1
// and 3 are the second and fourth names.
CombineState list_of(std::initializer_list<std::string> names) {
    CombineState combine;
    for (const std::string& name : names)
        combine.combine_files.push_back(named_entry(name, combine.next_entry_id++));
    return combine;
}

TEST(NaturalCompare, OrdersDigitRunsByValueAndLettersByLowerCase) {
    struct Case {
        std::string a, b;
        std::weak_ordering order;
    };
    // In "x1.pdf" against "x01a.pdf" both runs have the value 1, so the next characters decide and
    // "." is before "a".
    const std::vector<Case> cases = {
        {"page2.pdf", "page10.pdf", std::weak_ordering::less},
        {"Report.pdf", "report.pdf", std::weak_ordering::equivalent},
        {"file007.pdf", "file7.pdf", std::weak_ordering::equivalent},
        {"x1.pdf", "x01a.pdf", std::weak_ordering::less},
        {"5", "a", std::weak_ordering::less},
        {"", "a", std::weak_ordering::less},
        {"", "", std::weak_ordering::equivalent},
        {"Report", "report2", std::weak_ordering::less},
        {"i", "\u0130", std::weak_ordering::less},  // capital I with dot: "i" and a mark
        {"\u00c9t\u00e9", "\u00e9t\u00e9", std::weak_ordering::equivalent},
        {"scan 99", "scan 100", std::weak_ordering::less},
        {"a\xff", "a\xef\xbf\xbd", std::weak_ordering::equivalent},  // broken byte reads as U+FFFD
    };
    for (const Case& c : cases) {
        EXPECT_EQ(natural_compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Comparing 0 with an ordering flips it: less becomes greater and equivalent stays. Each
        // case thus checks both argument orders.
        const std::weak_ordering reverse = 0 <=> c.order;
        EXPECT_EQ(natural_compare(c.b, c.a), reverse) << c.b << " vs " << c.a;
    }
}

TEST(NaturalCompare, TakeDigitRunDropsLeadingZerosAndStopsAtTheFirstOtherCharacter) {
    // Starting at 1 skips the "a". The run "0070" covers indexes 1 to 4, so at ends on the "b" at
    // 5.
    std::size_t at = 1;
    EXPECT_EQ(take_digit_run("a0070b", at), "70");
    EXPECT_EQ(at, 5u);
    at = 0;
    EXPECT_EQ(take_digit_run("000", at), "");
    // The result is empty, yet the position has still passed all three zeros; otherwise a caller
    // in a loop would stand still.
    EXPECT_EQ(at, 3u);
}

// A stable sort needs a strict weak order: random names of letters, digits,
// zeros and a few non-ASCII letters keep it antisymmetric and transitive.
TEST(NaturalCompare, IsAStrictWeakOrderOverRandomNames) {
    // The fixed seed gives the same names on each run, so a failure can be repeated.
    std::mt19937 random(20261230);
    // Includes "0" and "00" and both cases of the same accented letter, so that different names
    // which compare equal turn up as well.
    const std::vector<std::string> pieces = {"a", "B", "0",      "00",     "7",      "12", "x",
                                             ".", " ", "\u00e9", "\u00c9", "\u0130", "i",  "9"};
    std::vector<std::string> names(10000);
    for (std::string& name : names) {
        // Zero to four pieces, so empty names are among them.
        const int length = static_cast<int>(random() % 5);
        for (int i = 0; i < length; ++i) name += pieces[random() % pieces.size()];
    }
    for (std::size_t i = 0; i + 2 < names.size(); ++i) {
        const std::string& a = names[i];
        const std::string& b = names[i + 1];
        const std::string& c = names[i + 2];
        const auto ab = natural_compare(a, b);
        ASSERT_EQ(natural_compare(b, a), 0 <=> ab) << a << " | " << b;
        const auto bc = natural_compare(b, c);
        const auto ac = natural_compare(a, c);
        // Uses <= instead of <, so chains through equivalent names are checked too.
        if (ab <= 0 && bc <= 0) {
            ASSERT_TRUE(ac <= 0) << a << " | " << b << " | " << c;
        }
        if (ab >= 0 && bc >= 0) {
            ASSERT_TRUE(ac >= 0) << a << " | " << b << " | " << c;
        }
    }
    // And what std::stable_sort makes of them is ordered throughout.
    std::ranges::stable_sort(names, natural_path_less);
    // Checking neighbours is enough once the comparison is transitive.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        ASSERT_TRUE(natural_compare(names[i], names[i + 1]) <= 0)
            << names[i] << " | " << names[i + 1];
}

TEST(SortCombineFiles, SortsEachColumnBothWaysWithNameTiesAndUntimedFilesLast) {
    // Builds a fresh list for each case, because sorting reorders it in place and a tie between
    // file7 and file007 keeps the order the list came in.
    const auto make = [] {
        CombineState combine =
            list_of({"file7.pdf", "page10.pdf", "file007.pdf", "page2.pdf", "b.pdf"});
        std::vector<CombineEntry>& f = combine.combine_files;
        // Three files share the size 50, so in both directions of the Size column they must come
        // out by ascending name: b, file7, file007.
        f[0].pdf_bytes = std::make_shared<const cos::Bytes>(50);
        f[1].pdf_bytes = std::make_shared<const cos::Bytes>(10);
        f[2].pdf_bytes = std::make_shared<const cos::Bytes>(50);
        f[3].pdf_bytes = std::make_shared<const cos::Bytes>(30);
        f[4].pdf_bytes = std::make_shared<const cos::Bytes>(50);
        // Only two entries get a time. The other three must follow them by name, whichever way the
        // column is sorted.
        f[0].modified = 300;
        f[3].modified = 100;
        f[0].page_count = 4;
        f[1].page_count = 2;
        f[2].page_count = 4;
        f[3].page_count = 9;
        f[4].page_count = 1;
        // The next three settings feed the Warnings column: page10 gets key 0 for its problem,
        // page2 gets 1 for its note, and b gets 0 for a range that selects no page. The two left
        // over have key 2.
        f[1].problem = "Can't be read: broken";
        f[3].notes = {"Includes unsaved changes"};
        f[4].page_range = "7";  // past its one page
        return combine;
    };
    struct Case {
        CombineColumn column;
        bool ascending;
        std::string order;
    };
    const std::vector<Case> cases = {
        // file7 and file007 compare equal: the earlier one stays first.
        {CombineColumn::Name, true, "b.pdf,file7.pdf,file007.pdf,page2.pdf,page10.pdf"},
        {CombineColumn::Name, false, "page10.pdf,page2.pdf,file7.pdf,file007.pdf,b.pdf"},
        {CombineColumn::Size, true, "page10.pdf,page2.pdf,b.pdf,file7.pdf,file007.pdf"},
        {CombineColumn::Size, false, "b.pdf,file7.pdf,file007.pdf,page2.pdf,page10.pdf"},
        {CombineColumn::Pages, true, "b.pdf,page10.pdf,file7.pdf,file007.pdf,page2.pdf"},
        {CombineColumn::Pages, false, "page2.pdf,file7.pdf,file007.pdf,page10.pdf,b.pdf"},
        {CombineColumn::Modified, true, "page2.pdf,file7.pdf,b.pdf,file007.pdf,page10.pdf"},
        {CombineColumn::Modified, false, "file7.pdf,page2.pdf,b.pdf,file007.pdf,page10.pdf"},
        {CombineColumn::Warnings, true, "b.pdf,page10.pdf,page2.pdf,file7.pdf,file007.pdf"},
    };
    for (const Case& c : cases) {
        CombineState combine = make();
        sort_combine_files(combine, c.column, c.ascending);
        EXPECT_EQ(names_of(combine), c.order)
            << "column " << int(c.column) << (c.ascending ? " up" : " down");
        EXPECT_EQ(combine.sort_column, static_cast<std::uint8_t>(c.column));
        EXPECT_EQ(combine.sort_order, c.ascending ? 1 : 0);
        // Sorting itself adds no undo step, unlike move_entries_to, which records its own.
        EXPECT_TRUE(combine.undo_steps.empty()) << "the caller records the step";
    }
}

TEST(MoveEntriesTo, MovesTheSetAsOneBlockToTheDropPosition) {
    struct Case {
        std::size_t position;
        std::string order;
        bool changed;
    };
    // b and d of a..e, in the table of drop positions.
    const std::vector<Case> cases = {
        {0, "b,d,a,c,e", true}, {1, "a,b,d,c,e", true}, {2, "a,b,d,c,e", true},
        {3, "a,c,b,d,e", true}, {5, "a,c,e,b,d", true}, {9, "a,c,e,b,d", true},
    };
    // Positions 1 and 2 give the same list: b stands at 1, so dropping at 2 is right behind b
    // itself, and both leave just a in front of the block. Position 9 is past the end and acts
    // like 5.
    for (const Case& c : cases) {
        CombineState combine = list_of({"a", "b", "c", "d", "e"});
        // Starts as a sorted list, so that the change to 2 shows.
        combine.sort_order = 1;
        const std::set<std::uint64_t> moved = {1, 3};
        move_entries_to(combine, moved, c.position);
        EXPECT_EQ(names_of(combine), c.order) << "to " << c.position;
        EXPECT_EQ(combine.undo_steps.size(), 1u) << "to " << c.position;
        EXPECT_EQ(combine.sort_order, 2) << "to " << c.position;
        EXPECT_EQ(combine.selection, moved);
    }
}

TEST(MoveEntriesTo, LeavesTheListAloneWhenNothingWouldMove) {
    CombineState combine = list_of({"a", "b", "c"});
    combine.sort_order = 1;
    // Position 1 is b's own place and 2 is directly behind it, so the computed order equals the
    // current one. The two calls after these match no entry and return earlier.
    move_entries_to(combine, {1}, 1);
    move_entries_to(combine, {1}, 2);
    move_entries_to(combine, {}, 0);
    move_entries_to(combine, {42}, 0);
    EXPECT_EQ(names_of(combine), "a,b,c");
    EXPECT_TRUE(combine.undo_steps.empty());
    EXPECT_EQ(combine.sort_order, 1) << "the sort indicator stays";
}

TEST(GridRowStep, StepsOneRowWithinTheGrid) {
    // Seven cells in 3 columns make rows of three, three and one. The values differ from their
    // indexes by 10, so returning an index instead of the cell would fail.
    const std::vector<std::uint64_t> cells = {10, 11, 12, 13, 14, 15, 16};
    struct Case {
        std::size_t from;
        std::uint64_t columns;
        bool down;
        std::uint64_t to;
    };
    // A step down from 4 lands on the short last row's only cell, 16. Zero columns count as one,
    // so 3 goes to 4 or 2, and 99 is first clamped to 6 and then goes up to 3.
    const std::vector<Case> cases = {
        {4, 3, true, 16}, {6, 3, true, 16},  {2, 3, false, 12}, {4, 3, false, 11},
        {3, 0, true, 14}, {3, 0, false, 12}, {0, 3, true, 13},  {99, 3, false, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_row_step(cells, c.from, c.columns, c.down), c.to)
            << c.from << (c.down ? " down" : " up") << " in " << c.columns;
    EXPECT_EQ(grid_row_step({}, 0, 3, true), std::nullopt);
}

}  // namespace
}  // namespace ts::ui
