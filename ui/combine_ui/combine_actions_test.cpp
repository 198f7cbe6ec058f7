// The changes of the Combine list the view asks for: selecting, moving,
// removing, dropping rows, sorting, unlocking and the undo steps they record.
#include "ui/combine_ui/combine_actions.hpp"

#include <gtest/gtest.h>

#include "ui/combine_ui/combine_list.hpp"

namespace ts::ui {
namespace {

using namespace combine_action;

// Ids count up from 0 in list order, so an id equals the file's starting position: D is 3 wherever
// it moves later. Each file has one page, and its page sizes stay unset until a test fills them
// in.
CombineState list_of(std::string_view names) {
    CombineState combine;
    for (const char name : names) {
        CombineEntry entry;
        entry.name = std::string(1, name);
        entry.id = entry.render_key = combine.next_entry_id++;
        entry.page_count = 1;
        combine.combine_files.push_back(std::move(entry));
    }
    return combine;
}

// The list as letters, the selected ones starred.
std::string shown(const CombineState& combine) {
    std::string text;
    for (const CombineEntry& entry : combine.combine_files) {
        if (!text.empty()) text += ",";
        text += entry.name + (combine.selection.contains(entry.id) ? "*" : "");
    }
    return text;
}

// Changes only the selection set. The anchor and the focus keep their values, so a test that
// depends on them has to set them or click first.
void select(CombineState& combine, std::string_view names) {
    combine.selection.clear();
    for (const CombineEntry& entry : combine.combine_files) {
        if (names.find(entry.name) != std::string_view::npos) combine.selection.insert(entry.id);
    }
}

// Goes in through apply_combine_action, so the job check and the steps after the visit are
// exercised too.
void act(CombineState& combine, auto kind) { apply_combine_action(combine, CombineAction{kind}); }

// In ABCDE with B and D selected, each trades places with the unselected file above it, giving
// B,A,D,C,E. The last three cases can't move: a block already at the edge, or nothing selected.
TEST(CombineActions, MoveUpAndDownMoveEachSelectedBlockOnePlace) {
    struct Case {
        std::string list, selected;
        bool up;
        std::string after;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"ABCD", "AC", true, "A*,C*,B,D", true},    {"ABCD", "AB", false, "C,A*,B*,D", true},
        {"ABCDE", "BD", true, "B*,A,D*,C,E", true}, {"ABCD", "AB", true, "A*,B*,C,D", false},
        {"ABCD", "CD", false, "A,B,C*,D*", false},  {"ABCD", "", true, "A,B,C,D", false},
    };
    for (const Case& c : cases) {
        CombineState combine = list_of(c.list);
        // Starting at 1 lets the last check tell a real move, which sets 2, from one without
        // effect, which leaves 1.
        combine.sort_order = 1;
        select(combine, c.selected);
        if (c.up) {
            act(combine, MoveUp{});
        } else {
            act(combine, MoveDown{});
        }
        EXPECT_EQ(shown(combine), c.after) << c.list << " " << c.selected;
        EXPECT_EQ(combine.undo_steps.size(), c.recorded ? 1u : 0u) << c.list << " " << c.selected;
        EXPECT_EQ(combine.sort_order, c.recorded ? 2 : 1);
    }
}

// B is at index 1. Once B, C and E are gone, index 1 holds D, whose id is still 3.
TEST(CombineActions, RemoveSelectsTheFileNowAtTheFirstRemovedPlace) {
    CombineState combine = list_of("ABCDEF");
    select(combine, "BCE");
    act(combine, Remove{});
    EXPECT_EQ(shown(combine), "A,D*,F");
    EXPECT_EQ(combine.focused_entry, 3u);
    EXPECT_EQ(combine.selection_anchor, 3u);
    // F is at index 2 of A,D,F. Only two files remain after it goes, so the index is cut to 1,
    // which is D.
    select(combine, "F");
    act(combine, Remove{});
    EXPECT_EQ(shown(combine), "A,D*") << "past the end: the last file";
    select(combine, "AD");
    act(combine, Remove{});
    EXPECT_EQ(shown(combine), "");
    EXPECT_FALSE(combine.focused_entry);
    EXPECT_EQ(combine.undo_steps.size(), 3u);
    step_combine_history(combine, nullptr, true);
    EXPECT_EQ(shown(combine), "A*,D*") << "undo brings back the files and their selection";
}

// Row 1 onto row 4 goes downward and lands after e; row 3 onto row 0 goes upward and lands before
// a. The moved files keep their order among themselves. Row 9 is outside the list, so nothing
// happens.
TEST(CombineActions, RowDroppedOnRowMovesTheSelectionOrTheRowAlone) {
    struct Case {
        std::size_t from, onto;
        std::string after;
    };
    // a..e with b and d selected.
    const std::vector<Case> cases = {
        {1, 4, "a,c,e,b*,d*"}, {3, 0, "b*,d*,a,c,e"},
        {2, 0, "c*,a,b,d,e"},   // c isn't selected: it moves alone and is the selection
        {1, 3, "a,b*,c,d*,e"},  // onto a row of the moved set: nothing
        {1, 1, "a,b*,c,d*,e"}, {1, 9, "a,b*,c,d*,e"},
    };
    for (const Case& c : cases) {
        CombineState combine = list_of("abcde");
        select(combine, "bd");
        act(combine, DropOnFile{c.from, c.onto});
        EXPECT_EQ(shown(combine), c.after) << c.from << " onto " << c.onto;
    }
}

// The middle value is the revision the drag started from. Position 3 is the end of the three
// files, counted before a is taken out. The moved file ends up selected although nothing was
// selected before.
TEST(CombineActions, MoveFilesIsIgnoredOnceTheListChangedSinceTheDrag) {
    CombineState combine = list_of("abc");
    const std::uint64_t revision = combine.list_revision;
    act(combine, MoveFiles{0, revision + 1, 3});
    EXPECT_EQ(shown(combine), "a,b,c");
    act(combine, MoveFiles{0, revision, 3});
    EXPECT_EQ(shown(combine), "b,c,a*");
}

TEST(CombineActions, SortBySameColumnThreeTimesGoesUpDownUpAndAMoveUnsortsIt) {
    CombineState combine = list_of("bca");
    act(combine, SortBy{CombineColumn::Name});
    EXPECT_EQ(shown(combine), "a,b,c");
    act(combine, SortBy{CombineColumn::Name});
    EXPECT_EQ(shown(combine), "c,b,a");
    act(combine, SortBy{CombineColumn::Name});
    EXPECT_EQ(shown(combine), "a,b,c");
    EXPECT_EQ(combine.undo_steps.size(), 3u);
    // Moving c up gives a,c,b and sets sort_order to 2, so the next click on the same column
    // doesn't count as a repeat.
    select(combine, "c");
    act(combine, MoveUp{});
    EXPECT_EQ(combine.sort_order, 2);
    act(combine, SortBy{CombineColumn::Name});
    EXPECT_EQ(shown(combine), "a,b,c*") << "after a move the next click sorts up";
    EXPECT_EQ(combine.sort_order, 1);
}

// The modifiers are written shift first, then command. The command click takes c out of the
// selection but still makes it the anchor, so the last range runs from c to e.
TEST(CombineActions, SelectFileWithShiftAndCommand) {
    CombineState combine = list_of("abcde");
    act(combine, SelectFile{{}, 1});
    act(combine, SelectFile{{true, false}, 3});
    EXPECT_EQ(shown(combine), "a,b*,c*,d*,e");
    act(combine, SelectFile{{false, true}, 2});
    EXPECT_EQ(shown(combine), "a,b*,c,d*,e");
    act(combine, SelectFile{{true, true}, 4});
    EXPECT_EQ(shown(combine), "a,b*,c*,d*,e*") << "from the anchor c, added";
    act(combine, SelectFile{{}, 7});
    EXPECT_EQ(shown(combine), "a,b*,c*,d*,e*") << "a position past the list does nothing";
    combine = list_of("ab");
    act(combine, SelectFile{{true, false}, 1});
    EXPECT_EQ(shown(combine), "a,b*") << "shift without an anchor: just the file";
}

// The first move puts both focus and anchor on a. The two extending moves carry the focus to
// position 2 while the anchor stays, which selects a to c.
TEST(CombineActions, MoveFocusStepsAndExtendsFromTheAnchor) {
    CombineState combine = list_of("abcde");
    act(combine, MoveFocus{true, false, 1});
    EXPECT_EQ(shown(combine), "a*,b,c,d,e") << "no focus: the first file";
    act(combine, MoveFocus{true, true, 1});
    act(combine, MoveFocus{true, true, 1});
    EXPECT_EQ(shown(combine), "a*,b*,c*,d,e");
    EXPECT_EQ(combine.reveal_entry, 2u);
    // Eight files in rows of three: 0 to 2, 3 to 5, then 6 and 7. Position 6 has no row below and
    // position 1 none above, so both stay, while 2 steps to 5. No cells are laid out here, so the
    // step is counted in list positions.
    combine = list_of("abcdefgh");
    combine.focused_entry = 6;
    act(combine, MoveFocus{true, false, 3});
    EXPECT_EQ(combine.focused_entry, 6u) << "the last row of a 3-column grid stays";
    combine.focused_entry = 2;
    act(combine, MoveFocus{true, false, 3});
    EXPECT_EQ(combine.focused_entry, 5u);
    combine.focused_entry = 1;
    act(combine, MoveFocus{false, false, 3});
    EXPECT_EQ(combine.focused_entry, 1u);
}

// Position 0 is inside the selection, so all three files are looked at, and only b, with id 1, is
// locked.
TEST(CombineActions, UnlockAsksForTheLockedFilesOnly) {
    CombineState combine = list_of("abc");
    combine.combine_files[1].protection = Protection::NeedsPassword;
    select(combine, "abc");
    act(combine, Unlock{{10.0f, 20.0f}, std::size_t{0}});
    ASSERT_TRUE(combine.unlock_prompt);
    EXPECT_EQ(combine.unlock_prompt->entry_ids, std::vector<std::uint64_t>{1});
    EXPECT_EQ(combine.unlock_prompt->anchor, std::make_pair(10.0f, 20.0f));
    combine.unlock_prompt.reset();
    combine.combine_files[1].protection = Protection::Open;
    act(combine, Unlock{{0.0f, 0.0f}, std::nullopt});
    EXPECT_FALSE(combine.unlock_prompt) << "nothing locked: no prompt";
    // Now c is locked but outside the selection, so the click on its row replaces a as the
    // selection, and the prompt asks for c alone.
    combine.combine_files[2].protection = Protection::NeedsPermissionsPassword;
    select(combine, "a");
    act(combine, Unlock{{0.0f, 0.0f}, std::size_t{2}});
    EXPECT_EQ(shown(combine), "a,b,c*") << "an unselected row becomes the selection";
    ASSERT_TRUE(combine.unlock_prompt);
    EXPECT_EQ(combine.unlock_prompt->entry_ids, std::vector<std::uint64_t>{2});
}

// The counts sit on both sides of each limit: 1 and 2001 are out, 2 and 2000 are in. The last two
// files have 5 pages each, but one has a problem and the other asks for page 9, so neither
// expands.
TEST(CombineActions, ExpandingTakesFilesOfTwoTo2000Pages) {
    CombineState combine = list_of("abcdef");
    const std::vector<std::uint64_t> pages = {1, 2, 2000, 2001, 5, 5};
    for (std::size_t i = 0; i < pages.size(); ++i) combine.combine_files[i].page_count = pages[i];
    combine.combine_files[4].problem = "Can't be read: x";
    combine.combine_files[5].page_range = "9";
    act(combine, SetAllExpanded{true});
    EXPECT_EQ(combine.expanded_files, (std::set<std::uint64_t>{1, 2}));
    combine.focused_entry = 2;
    act(combine, SetAllExpanded{false});
    EXPECT_TRUE(combine.expanded_files.empty());
    EXPECT_EQ(combine.reveal_entry, 2u);
    EXPECT_TRUE(combine.undo_steps.empty()) << "expansion is no change of the list";
}

// With b selected, even rounds lift it above a and odd rounds lower it again. Each of the 101
// rounds therefore changes the list and records a step.
TEST(CombineActions, TheHundredAndFirstStepDropsTheOldestAndANewStepEmptiesRedo) {
    CombineState combine = list_of("ab");
    select(combine, "b");
    // Both branches of ?: need a common type; taking `kind` from an action gives each the variant.
    for (int i = 0; i < 101; ++i)
        act(combine, i % 2 == 0 ? CombineAction{MoveUp{}}.kind : CombineAction{MoveDown{}}.kind);
    EXPECT_EQ(combine.undo_steps.size(), kCombineHistorySteps);
    // The oldest step (a, b) is gone: the oldest kept is the list after it.
    EXPECT_EQ(combine.undo_steps.front().files.front().name, "b");
    step_combine_history(combine, nullptr, true);
    EXPECT_EQ(combine.redo_steps.size(), 1u);
    // The undo brought back a,b with b selected, so this move changes the list. A move without
    // effect would record no step and leave the redo steps in place.
    act(combine, MoveUp{});
    EXPECT_TRUE(combine.redo_steps.empty());
}

TEST(CombineActions, PreviewActsOnlyOnListedUsableFiles) {
    CombineState combine = list_of("ab");
    act(combine, PreviewFile{7});
    EXPECT_FALSE(combine.preview);
    // Only the file id is looked up; the slot is stored as given, here 3 for a file of one page.
    act(combine, PreviewPage{1, 3});
    EXPECT_EQ(combine.preview, (CombinePreview{1, 3}));
    combine.preview.reset();
    select(combine, "a");
    act(combine, PreviewFocused{});
    EXPECT_FALSE(combine.preview) << "a file without page sizes isn't drawn";
    // As the check leaves a file whose pages it couldn't measure.
    combine.combine_files[0].page_sizes =
        std::make_shared<const std::vector<std::pair<float, float>>>();
    act(combine, PreviewFocused{});
    EXPECT_FALSE(combine.preview) << "nor one whose list of page sizes is empty";
    // One page size is enough for the preview to open. No card is focused or selected, so it
    // starts at slot 0.
    combine.combine_files[0].page_sizes =
        std::make_shared<const std::vector<std::pair<float, float>>>(1, std::pair{100.0f, 100.0f});
    act(combine, PreviewFocused{});
    EXPECT_EQ(combine.preview, (CombinePreview{0, 0}));
}

}  // namespace
}  // namespace ts::ui
