// The Combine list page by page: flattening files into page cells, grouping
// edited cells back into files (page runs), and removing and moving page
// cards through the view's actions.
#include "ui/combine_ui/page_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {
namespace {

using namespace combine_action;
using Pages = std::vector<std::uint64_t>;

// PageItem is filled by position and its page list comes first, so both helpers take the id and
// the key up front and put them behind the list here.
PageItem paged(std::uint64_t id, std::uint64_t key, Pages pages) { return {pages, id, key}; }
PageItem whole(std::uint64_t id, std::uint64_t key) { return {std::nullopt, id, key}; }

// The flat order of these two items is A's three pages at indices 0 to 2 and the whole of B as one
// cell at index 3. Each case names a new order by those indices, which is all a page edit does to
// the list before it is grouped again.
TEST(PageOrder, RegroupingKeepsIdsSplitsAndMergesRuns) {
    const std::vector<PageItem> before = {paged(1, 10, {0, 1, 2}), whole(2, 20)};
    const std::vector<PageCell> cells = flatten_page_items(before);
    ASSERT_EQ(cells.size(), 4u);
    // The cell holds, in field order, not a whole file, render key 10, item id 1, slot 2 and page
    // 2. Slot and page agree only because A's list starts as 0, 1, 2.
    EXPECT_EQ(cells[2], (PageCell{false, 10, 1, 2, 2}));
    EXPECT_TRUE(cells[3].whole_file);

    struct Case {
        std::string what;
        std::vector<std::size_t> order;  // indices into `cells`
        std::vector<PageItem> after;
        std::uint64_t ids_taken;
    };
    // In "A2 behind B" the order is A0, A1, B, A2. The first run takes id 1, so the last cell
    // finds its own id used and its item gets 50, the first value of the source. With A2 put first
    // nothing comes between A's pages, so they stay one item under id 1 with the list 2, 0, 1.
    const std::vector<Case> cases = {
        {"unchanged", {0, 1, 2, 3}, before, 0},
        {"A2 behind B", {0, 1, 3, 2}, {paged(1, 10, {0, 1}), whole(2, 20), paged(50, 10, {2})}, 1},
        {"every page of A removed", {3}, {whole(2, 20)}, 0},
        {"A2 first", {2, 0, 1, 3}, {paged(1, 10, {2, 0, 1}), whole(2, 20)}, 0},
    };
    for (const Case& c : cases) {
        std::vector<PageCell> edited;
        for (const std::size_t i : c.order) edited.push_back(cells[i]);
        // The source starts at 50, away from the ids in `before`, so an id it handed out can't be
        // mistaken for one that was kept.
        std::uint64_t ids = 50;
        EXPECT_EQ(regroup_page_cells(edited, before, ids), c.after) << c.what;
        EXPECT_EQ(ids - 50, c.ids_taken) << c.what;
    }

    // Moved back in front of B, the two runs of one file are one again and
    // the new id is gone.
    const std::vector<PageItem> split = {paged(1, 10, {0, 1}), whole(2, 20), paged(50, 10, {2})};
    std::vector<PageCell> back = flatten_page_items(split);
    // The rotation turns A0, A1, B, A2 into A0, A1, A2, B. The joined cells carry the ids 1, 1 and
    // 50. The first one is still free, so the item keeps 1 and the source is left at 60.
    std::rotate(back.begin() + 2, back.begin() + 3, back.end());
    std::uint64_t ids = 60;
    EXPECT_EQ(regroup_page_cells(back, split, ids),
              (std::vector<PageItem>{paged(1, 10, {0, 1, 2}), whole(2, 20)}));
    EXPECT_EQ(ids, 60u);

    // A whole-file cell of no item, and an item without pages, give nothing.
    std::uint64_t more = 0;
    EXPECT_TRUE(regroup_page_cells({PageCell{true, 0, 99, 0, 0}}, before, more).empty());
    EXPECT_TRUE(flatten_page_items({paged(3, 30, {})}).empty());
}

// A run needs steps of exactly one in a single direction: 9, 8, 7 becomes "10-8", while 4, 4 stays
// "5, 5". The page count decides when the text can be empty: 0, 1, 2 is every page of three but
// only "1-3" of four. All pages in another order, as in 2, 0, 1, still have to be written out.
TEST(PageOrder, PageListTextsWriteRunsBothWays) {
    struct Case {
        Pages pages;
        std::uint64_t count;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 5, 9, 8, 7}, 12, "1-3, 6, 10-8"},
        {{0, 1, 2}, 3, ""},
        {{0, 1, 2}, 4, "1-3"},
        {{2, 0, 1}, 3, "3, 1-2"},
        {{0, 2}, 3, "1, 3"},
        {{4, 4}, 5, "5, 5"},
        {{3, 2, 1, 0}, 4, "4-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(page_list_text(c.pages, c.count), c.text) << c.text;
}

// Each file takes the next id of the state and uses it as its render key too, so separate files
// never count as runs of one file. The tests name files by these ids and rely on the first file of
// a new state having id 0.
CombineEntry file(CombineState& combine, std::string name, std::uint64_t pages,
                  std::string range = "") {
    CombineEntry entry;
    entry.name = std::move(name);
    entry.id = entry.render_key = combine.next_entry_id++;
    entry.page_count = pages;
    entry.page_range = std::move(range);
    return entry;
}

// The list as "name:range" items.
std::string ranges_shown(const CombineState& combine) {
    std::string text;
    for (const CombineEntry& entry : combine.combine_files) {
        if (!text.empty()) text += " | ";
        // A blank range still leaves the colon, so "B:" stands for B with every page in order.
        text += entry.name + ":" + entry.page_range;
    }
    return text;
}

TEST(PageOrder, PageCardsOfFilesTakingEveryPageRemoveAndMove) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, std::uint64_t>> files;  // blank ranges
        CombineAction action;                                      // on file 0 unless noted
        std::string after;
        bool changes = true;
    };
    // MovePages takes the list revision, the target position, the entry id and the slot. The
    // target counts the cards as they lie before the move, the dragged one included: with A of two
    // pages and B of four, 4 lies behind B's second page. A collapsed file counts with all its
    // pages, so 7 is the end of 2 + 5. A file that loses its last page leaves the list, since an
    // empty range text would mean every page.
    const std::vector<Case> cases = {
        {"remove card 2 of 3", {{"A", 3}}, {RemovePages{std::pair{0ull, 1ull}}}, "A:1, 3"},
        {"move card 3 first", {{"A", 3}}, {MovePages{0, 0, 0, 2}}, "A:3, 1-2"},
        {"drop behind a collapsed five-page file",
         {{"A", 2}, {"B", 5}},
         {MovePages{0, 7, 0, 0}},
         "A:2 | B: | A:1"},
        {"drop in the middle of a file splits it",
         {{"A", 2}, {"B", 4}},
         {MovePages{0, 4, 0, 0}},
         "A:2 | B:1-2 | A:1 | B:3-4"},
        {"the only page of a one-page file",
         {{"A", 1}, {"B", 2}},
         {RemovePages{std::pair{0ull, 0ull}}},
         "B:"},
        {"a drop where it was", {{"A", 3}}, {MovePages{0, 1, 0, 1}}, "A:", false},
    };
    for (const Case& c : cases) {
        CombineState combine;
        for (const auto& [name, pages] : c.files)
            combine.combine_files.push_back(file(combine, name, pages));
        combine.expanded_files = {0};
        apply_combine_action(combine, c.action);
        EXPECT_EQ(ranges_shown(combine), c.after) << c.what;
        EXPECT_EQ(combine.undo_steps.size(), c.changes ? 1u : 0u) << c.what;
    }
}

TEST(PageOrder, RunsOfAnExpandedFileStayExpandedAndStaleDropsAreIgnored) {
    CombineState combine;
    combine.combine_files.push_back(file(combine, "A", 2));
    combine.combine_files.push_back(file(combine, "B", 2));
    combine.expanded_files = {0};
    combine.sort_order = 1;
    // Position 4 is the end of the list, behind two pages of A and two of B.
    apply_combine_action(combine, CombineAction{MovePages{combine.list_revision, 4, 0, 0}});
    ASSERT_EQ(ranges_shown(combine), "A:2 | B: | A:1");
    const std::uint64_t run = combine.combine_files[2].id;
    EXPECT_NE(run, 0u);
    EXPECT_TRUE(combine.expanded_files.contains(0));
    EXPECT_TRUE(combine.expanded_files.contains(run));
    EXPECT_FALSE(combine.expanded_files.contains(1));
    EXPECT_EQ(combine.sort_order, 2);

    // A drop made before that change does nothing.
    apply_combine_action(combine, CombineAction{MovePages{combine.list_revision - 1, 0, 1, 0}});
    EXPECT_EQ(ranges_shown(combine), "A:2 | B: | A:1");
    // The run's page moved back next to A's other run: one entry again,
    // under the first one's id.
    apply_combine_action(combine, CombineAction{MovePages{combine.list_revision, 1, run, 0}});
    // Position 1 lies right behind A's page 2, so the joined list is page 2, then page 1, written
    // as the downward run "2-1".
    EXPECT_EQ(ranges_shown(combine), "A:2-1 | B:");
    EXPECT_EQ(combine.combine_files[0].id, 0u);
}

TEST(PageOrder, SelectedPagesMoveAndGoAsOneBlock) {
    CombineState combine;
    combine.combine_files.push_back(file(combine, "A", 4));
    combine.combine_files.push_back(file(combine, "B", 1));
    combine.expanded_files = {0};
    combine.selected_pages = {{0, 0}, {0, 2}};
    // The dragged card is one of the selected: both move behind B.
    apply_combine_action(combine, CombineAction{MovePages{combine.list_revision, 5, 0, 2}});
    EXPECT_EQ(ranges_shown(combine), "A:2, 4 | B: | A:1, 3");
    // A selected card is an entry id and a slot. The move changes what the slots stand for, so the
    // old pairs would now point at other pages.
    EXPECT_TRUE(combine.selected_pages.empty());

    // Entry 0 now lists pages 2 and 4, so slots 0 and 1 are all it has and removing them removes
    // the entry. The run with pages 1 and 3 has an id of its own and stays.
    combine.selected_pages = {{0, 0}, {0, 1}};
    apply_combine_action(combine, CombineAction{Remove{}});
    EXPECT_EQ(ranges_shown(combine), "B: | A:1, 3");
    // A locked file moves as one piece and keeps its text.
    CombineState locked;
    locked.combine_files.push_back(file(locked, "L", 3, "2"));
    locked.combine_files.back().protection = Protection::NeedsPassword;
    locked.combine_files.push_back(file(locked, "A", 2));
    // This takes A's second page, slot 1 of entry 1, to the front. The locked file then lies
    // between A's two runs with its range "2" untouched.
    apply_combine_action(locked, CombineAction{MovePages{0, 0, 1, 1}});
    EXPECT_EQ(ranges_shown(locked), "A:2 | L:2 | A:1");
}

// A and B of two pages each, A's first page dropped between B's pages: four
// runs, A:2 | B:1 | A:1 | B:2.
CombineState interleaved_runs() {
    CombineState combine;
    combine.combine_files.push_back(file(combine, "A", 2));
    combine.combine_files.push_back(file(combine, "B", 2));
    combine.expanded_files = {0};
    // Position 3 lies between B's two pages. Regrouping goes from front to back: the first runs
    // keep ids 0 and 1, and the later runs of A and B take the new ids 2 and 3. The cases below
    // use these numbers.
    apply_combine_action(combine, CombineAction{MovePages{combine.list_revision, 3, 0, 0}});
    return combine;
}

TEST(PageOrder, RunsOfOneFileThatComeSideBySideAreJoinedAfterTheAction) {
    ASSERT_EQ(ranges_shown(interleaved_runs()), "A:2 | B:1 | A:1 | B:2");
    struct Case {
        std::string what;
        std::optional<std::size_t> selected;  // the entry selected first
        CombineAction action;
        std::string after;
    };
    // Moving B:1 up gives B:1, A:2, A:1, B:2, and A's neighbours join as "2-1" in list order, not
    // page order. Dropping B:1 on the last row brings both pairs together. Sorting gives B its
    // pages in order again, so its text goes blank.
    const std::vector<Case> cases = {
        {"the first B run moved up", 1, {MoveUp{}}, "B:1 | A:2-1 | B:2"},
        {"the first A run moved down", 0, {MoveDown{}}, "B:1 | A:2-1 | B:2"},
        {"the first B run removed", 1, {Remove{}}, "A:2-1 | B:2"},
        {"the first B run removed by its card", std::nullopt, {RemoveFile{1}}, "A:2-1 | B:2"},
        {"the first B row dropped on the last row",
         std::nullopt,
         {DropOnFile{1, 3}},
         "A:2-1 | B:2-1"},
        {"sorted by name", std::nullopt, {SortBy{CombineColumn::Name}}, "A:2-1 | B:"},
    };
    for (const Case& c : cases) {
        CombineState combine = interleaved_runs();
        if (c.selected) combine.selection = {combine.combine_files[*c.selected].id};
        // Building the four runs has already recorded a step, so the count is compared with this
        // starting value.
        const std::size_t steps = combine.undo_steps.size();
        apply_combine_action(combine, c.action);
        EXPECT_EQ(ranges_shown(combine), c.after) << c.what;
        const auto listed = [&](std::uint64_t id) {
            return std::ranges::count(combine.combine_files, id, &CombineEntry::id) > 0;
        };
        EXPECT_TRUE(listed(0)) << c.what << ": A keeps its first id";
        EXPECT_FALSE(listed(2)) << c.what << ": the joined run's id is gone";
        EXPECT_EQ(combine.undo_steps.size(), steps + 1) << c.what << ": the action's step only";
        // One step back has to bring back all four runs, which shows that the joining belongs to
        // the action's own step.
        step_combine_history(combine, nullptr, true);
        EXPECT_EQ(ranges_shown(combine), "A:2 | B:1 | A:1 | B:2") << c.what;
    }
}

// Selecting a page card leaves neighbouring runs apart, while the other actions here join them. A
// card is addressed by entry and slot, and joining would turn slot 0 of the second run into slot 1
// of the first.
TEST(PageOrder, RunsSideBySideStayApartOnlyAfterAPageAction) {
    // Two runs of one file side by side, and a file of its own.
    const auto meeting_runs = [] {
        CombineState combine;
        combine.combine_files.push_back(file(combine, "A", 3, "1"));
        combine.combine_files.push_back(file(combine, "A", 3, "3-2"));
        // Sharing render key 0 makes this entry a run of the first file, although its id is 1. B
        // then has id 2, the one SelectFile names below.
        combine.combine_files.back().render_key = 0;
        combine.combine_files.push_back(file(combine, "B", 1));
        combine.expanded_files = {0, 1};
        return combine;
    };
    struct Case {
        std::string what;
        CombineAction action;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a page card selected", {SelectPage{{}, 0, 0}}, "A:1 | A:3-2 | B:"},
        {"a file selected", {SelectFile{{}, 2}}, "A:1, 3-2 | B:"},
        {"every file selected", {SelectAll{}}, "A:1, 3-2 | B:"},
        {"a file collapsed", {SetExpanded{0, false}}, "A:1, 3-2 | B:"},
    };
    for (const Case& c : cases) {
        CombineState combine = meeting_runs();
        apply_combine_action(combine, c.action);
        EXPECT_EQ(ranges_shown(combine), c.after) << c.what;
        // The list was built by hand without any step, so an empty history shows that joining
        // records none.
        EXPECT_TRUE(combine.undo_steps.empty()) << c.what;
    }
}

TEST(PageOrder, ClonesShareBytesAndCopyTexts) {
    CombineEntry entry;
    entry.name = "a.pdf";
    entry.pdf_bytes = std::make_shared<const cos::Bytes>(cos::Bytes{1, 2, 3});
    entry.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>();
    entry.notes = {"note"};
    CombineEntry copy = clone_combine_entry(entry);
    // Comparing the pointers, not the contents, proves that the clone shares the buffer. The notes
    // are checked the other way round, by changing the copy and looking at the source.
    EXPECT_EQ(copy.pdf_bytes.get(), entry.pdf_bytes.get());
    EXPECT_EQ(copy.page_sizes.get(), entry.page_sizes.get());
    copy.notes.push_back("more");
    EXPECT_EQ(entry.notes.size(), 1u);
    std::uint64_t counter = 7;
    // The counter gives out its present value and then goes up by one, so 7 is returned and 8 is
    // next.
    EXPECT_EQ(next_counter_value(counter), 7u);
    EXPECT_EQ(counter, 8u);
}

}  // namespace
}  // namespace ts::ui
