// The Pages tab: its layout, drop index, drag, drop and delete rules, and
// the tab drawn in the inspector panel over real documents.
#include "ui/panels/pages_tab.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/testing/docked_panels.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using Pages = std::vector<std::uint64_t>;

// Builds a tab by hand, with no engine or App behind it, for the tests that call the tab's rules
// directly. All pages are alike, 200 × 100, and `view.page_count` is set to match the length of
// `pages`, so both ways of counting agree.
DocumentTab tab_of(std::uint64_t pages, std::uint64_t current = 0,
                   std::set<std::uint64_t> selected = {}) {
    DocumentTab tab;
    tab.pages.resize(pages, PageInfo{0, 0, 200, 100, 200, 100, 0, ""});
    tab.view.page_count = pages;
    tab.view.current_page = current;
    tab.selected_pages = std::move(selected);
    return tab;
}

// Null both when no edit waits and when the waiting edit is of another kind, so one null check
// covers the two. The pointer leads into the tab's own pending edit and must not be used after
// that edit is replaced or the tab is gone.
const engine::edits::MovePages* move_of(const DocumentTab& tab) {
    if (!tab.pending_edit) return nullptr;
    return std::get_if<engine::edits::MovePages>(&tab.pending_edit->kind);
}

// The widths show 40 points taken off the available width, a cap of 150 and a floor of 1: 100
// gives 60, while 40 would give 0 and becomes 1. A height is the scaled page plus 16 points: 150 ×
// 100 / 200 + 16 = 91, and with the page width counted as 1, 150 × 2 / 1 + 16 = 316.
TEST(PagesTab, CellSizesStayPositiveInANarrowPanel) {
    EXPECT_EQ(thumbnail_width(400.0f), 150.0f);
    EXPECT_EQ(thumbnail_width(100.0f), 60.0f);
    EXPECT_EQ(thumbnail_width(40.0f), 1.0f) << "no room left still lays out one point";
    EXPECT_EQ(thumbnail_width(10.0f), 1.0f);
    EXPECT_EQ(page_cell_height(150.0f, 200.0f, 100.0f), 91.0f);
    EXPECT_EQ(page_cell_height(150.0f, 0.0f, 2.0f), 316.0f) << "a zero width counts as 1";
    EXPECT_GT(page_cell_height(thumbnail_width(0.0f), 200.0f, 100.0f), 0.0f);
}

TEST(PagesTab, DropIndexIsTheNearestCentrePlusOneAtOrBelowIt) {
    std::vector<PageInfo> pages(3, PageInfo{0, 0, 100, 100, 100, 100, 0, ""});
    // Cells of 116 points with 4 points after each: centres 58, 178, 298.
    const RowColumn column = page_column(pages, 100.0f, 4.0f);
    // The pointer positions below are worked out from these tops, so the test stops here if they
    // differ. The end, 360, includes the 4 points that follow the last cell: 240 + 116 + 4.
    ASSERT_EQ(column.tops, (std::vector<float>{0, 120, 240}));
    EXPECT_EQ(column.end, 360.0f);
    const struct {
        float y;
        std::uint64_t index;
    } cases[] = {
        {-50, 0},
        {57, 0},
        {58, 1},
        // 118 lies as far from 58 as from 178: the earlier cell, below its
        // centre; 119 is nearer 178, above that centre.
        {117, 1},
        {118, 1},
        {119, 1},
        {178, 2},
        {237, 2},
        {238, 2},
        {239, 2},
        {298, 3},
        {5000, 3},
    };
    // The index changes only at a centre, not at the midpoint between two: 237, 238 and 239 lie
    // around the midpoint of 178 and 298, and all give 2, either as below cell 1 or as above cell
    // 2.
    for (const auto& c : cases) EXPECT_EQ(page_drop_index(column, c.y), c.index) << c.y;
    EXPECT_EQ(page_drop_index(RowColumn{}, 10.0f), 0u) << "no cells";
}

// With nothing selected, the current page stands in for the selection. Dragging page 3 while it is
// current therefore leaves the selection empty, whereas dragging it while page 0 is current
// selects it. A page inside the selection takes the whole selection along; one outside replaces
// it.
TEST(PagesTab, DragStartTakesTheSelectionOrThePageAlone) {
    const struct {
        std::set<std::uint64_t> selected;
        std::uint64_t current;
        std::uint64_t page;
        Pages dragged;
        std::set<std::uint64_t> selection_after;
    } cases[] = {
        {{}, 0, 3, {3}, {3}},
        {{}, 3, 3, {3}, {}},
        {{1, 2}, 0, 2, {1, 2}, {1, 2}},
        {{1, 2}, 0, 4, {4}, {4}},
    };
    for (const auto& c : cases) {
        DocumentTab tab = tab_of(5, c.current, c.selected);
        start_page_drag(tab, c.page, 5);
        EXPECT_EQ(*tab.dragged_pages, c.dragged) << c.page;
        EXPECT_EQ(tab.selected_pages, c.selection_after) << c.page;
    }
}

// The insertion index counts the pages as they stand before the move, while the edit's target
// counts them with the dragged ones taken out. Page 3 dropped at 5 has one dragged page before the
// index, so its target is 5 - 1 = 4. Pages 2 and 3 dropped at 4 give 4 - 2 = 2, where they already
// start, so no edit is made. Gathering pages 1 and 3 at 0 gives the order 1, 3, 0, 2, 4, which
// puts the current page 2 at index 3.
TEST(PagesTab, DropsMoveThePagesAndKeepTheCurrentPageOnItsPage) {
    const struct {
        std::uint64_t count;
        Pages dragged;
        std::uint64_t index;
        std::uint64_t current;
        std::optional<std::uint64_t> target;  // none: nothing changes
        std::uint64_t current_after;
        std::set<std::uint64_t> selection_after;
    } cases[] = {
        // Page 3 of 5 dropped below the centre of page 4.
        {5, {3}, 5, 0, 4, 0, {4}},
        // Pages 2 and 3 dropped where they are, above either of them.
        {5, {2, 3}, 2, 0, std::nullopt, 0, {}},
        {5, {2, 3}, 4, 0, std::nullopt, 0, {}},
        // Page 3 of 10 dropped after page 4.
        {10, {3}, 5, 3, 4, 4, {4}},
        // Pages 1 and 3 (not consecutive) gathered at 0; the current page 2
        // moves down behind them.
        {5, {3, 1, 3}, 0, 2, 0, 3, {0, 1}},
        // The current page 4 is below the drop: it stays.
        {5, {0}, 2, 4, 1, 4, {1}},
        // Dragged last page to the top; the current page 0 moves down.
        {5, {4}, 0, 0, 0, 1, {0}},
    };
    for (const auto& c : cases) {
        DocumentTab tab = tab_of(c.count, c.current);
        drop_dragged_pages(tab, c.dragged, c.index);
        const auto* move = move_of(tab);
        if (!c.target) {
            EXPECT_FALSE(tab.pending_edit) << c.index;
            EXPECT_EQ(tab.view.current_page, c.current);
            continue;
        }
        ASSERT_NE(move, nullptr) << c.index;
        // The dragged list may be unsorted and hold a page twice, as {3, 1, 3} does, but the edit
        // must name each page once in ascending order.
        Pages sorted = c.dragged;
        std::ranges::sort(sorted);
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(move->pages, sorted);
        EXPECT_EQ(move->to, *c.target);
        EXPECT_EQ(tab.view.current_page, c.current_after) << c.index;
        EXPECT_EQ(tab.selected_pages, c.selection_after) << c.index;
    }
}

// The current page drops by the number of deleted pages before it: with 0 and 1 deleted, page 4
// becomes 2. When the current page itself goes, the page that takes its index becomes current, or
// the last one left: deleting page 3 of 4 ends on 2. A deletion that would take every page is
// refused and leaves the selection as it was.
TEST(PagesTab, DeleteKeepsOnePageAndMovesTheCurrentPage) {
    const struct {
        std::uint64_t count;
        std::set<std::uint64_t> selected;
        std::uint64_t current;
        std::optional<Pages> deleted;
        std::uint64_t current_after;
    } cases[] = {
        {4, {1, 2}, 3, Pages{1, 2}, 1}, {4, {}, 3, Pages{3}, 2},
        {4, {}, 0, Pages{0}, 0},        {4, {0, 1, 2, 3}, 1, std::nullopt, 1},
        {1, {}, 0, std::nullopt, 0},    {5, {0, 1}, 4, Pages{0, 1}, 2},
    };
    for (const auto& c : cases) {
        DocumentTab tab = tab_of(c.count, c.current, c.selected);
        // An anchor is set beforehand so that the check below can tell that the deletion cleared
        // it; like the selection, it is an index into the old page order.
        tab.selection_anchor = 0;
        delete_selected_pages(tab, c.count);
        if (!c.deleted) {
            EXPECT_FALSE(tab.pending_edit) << c.count;
            EXPECT_EQ(tab.selected_pages, c.selected);
            continue;
        }
        ASSERT_TRUE(tab.pending_edit);
        EXPECT_EQ(std::get<engine::edits::DeletePages>(tab.pending_edit->kind).pages, *c.deleted);
        EXPECT_EQ(tab.view.current_page, c.current_after);
        EXPECT_TRUE(tab.selected_pages.empty());
        EXPECT_FALSE(tab.selection_anchor);
    }
}

// The steps share one tab and depend on their order: Escape has emptied the selection by the time
// Delete is tried, so the deletion falls back to the current page, 2.
TEST(PagesTab, KeysClearTheSelectionOrDeleteWhenAllowed) {
    DocumentTab tab = tab_of(4, 2);
    EXPECT_FALSE(pages_tab_key(tab, true, false, true, 4)) << "Escape without a selection";
    tab.selected_pages = {0, 1};
    EXPECT_TRUE(pages_tab_key(tab, true, false, true, 4));
    EXPECT_TRUE(tab.selected_pages.empty());
    EXPECT_EQ(tab.selection_anchor, 2u) << "the anchor moves to the current page";

    EXPECT_FALSE(pages_tab_key(tab, false, true, false, 4)) << "a document that can't change";
    EXPECT_FALSE(tab.pending_edit);
    EXPECT_TRUE(pages_tab_key(tab, false, true, true, 4));
    ASSERT_TRUE(tab.pending_edit);
    EXPECT_EQ(std::get<engine::edits::DeletePages>(tab.pending_edit->kind).pages, Pages{2});

    DocumentTab single = tab_of(1);
    pages_tab_key(single, false, true, true, 1);
    EXPECT_FALSE(single.pending_edit) << "a document keeps its one page";
}

// The inspector panel with the Pages tab over a document in the App's engine.
struct PagesFrames {
    // Declared before `app`, so it is constructed first and destroyed last.
    testing::WidgetFrame ui{false, ImVec2(360.0f, 700.0f)};
    App app = default_app();
    std::string texts;

    // Opens the generated document straight in the engine and adds its tab by hand, without the
    // app's own way of opening files. The session must exist before the tab, which takes its page
    // list from it.
    explicit PagesFrames(std::size_t pages) {
        const auto bytes = testing::pdf_bytes(pages);
        const DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session_of(app.documents, id)), app.documents.default_view));
        app.documents.active_tab = 0;
        app.workspace.side_panel = static_cast<std::uint8_t>(SidePanel::Pages);
    }
    DocumentTab& tab() { return app.documents.tabs[0]; }
    void frame() {
        // The text log is replaced on each frame, so a check on `texts` sees the last frame only.
        ui.frame([&] { texts = logged_text([&] { show_inspector_panel(app); }); });
    }
    // Runs one frame with the key down and one with it up. Without the second, a later press of
    // the same key would look to ImGui like one still held. The code 300 + key keeps the index
    // within the 512 entries of `KeysDown`.
    void press(ImGuiKey key) {
        ImGuiIO& io = ImGui::GetIO();
        const int code = 300 + key;
        io.KeyMap[key] = code;
        io.KeysDown[code] = true;
        frame();
        io.KeysDown[code] = false;
        frame();
    }
};

TEST(PagesTabFrames, KeysActOnlyOverTheTabAndWithoutThePalette) {
    for (const ImGuiKey key : {ImGuiKey_Delete, ImGuiKey_Backspace}) {
        PagesFrames f(3);
        ImGui::GetIO().MousePos = ImVec2(180.0f, 200.0f);
        // ImGui works out the hovered window from the windows of the frame before, so the panel is
        // drawn once before a key is pressed over it.
        f.frame();
        f.app.chrome.palette_open = true;
        f.press(key);
        EXPECT_FALSE(f.tab().pending_edit) << "the palette takes the keys";
        f.app.chrome.palette_open = false;
        f.press(key);
        ASSERT_TRUE(f.tab().pending_edit);
        EXPECT_EQ(std::get<engine::edits::DeletePages>(f.tab().pending_edit->kind).pages, Pages{0});
    }

    PagesFrames f(3);
    f.tab().selected_pages = {1, 2};
    ImGui::GetIO().MousePos = ImVec2(180.0f, 200.0f);
    f.frame();
    f.app.chrome.palette_open = true;
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.tab().selected_pages, (std::set<std::uint64_t>{1, 2}));
    f.app.chrome.palette_open = false;
    f.press(ImGuiKey_Escape);
    EXPECT_TRUE(f.tab().selected_pages.empty());

    PagesFrames single(1);
    ImGui::GetIO().MousePos = ImVec2(180.0f, 200.0f);
    single.press(ImGuiKey_Delete);
    EXPECT_FALSE(single.tab().pending_edit) << "a one-page document";
}

TEST(PagesTabFrames, CellsShowLabelsAndSetTheDropZone) {
    PagesFrames f(5);
    ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
    f.frame();
    for (const char* label : {"1", "2", "3"})
        EXPECT_NE(f.texts.find(label), std::string::npos) << f.texts;
    // Stops the test before the zone is dereferenced below.
    ASSERT_TRUE(f.tab().page_drop_zone);
    EXPECT_FALSE(f.tab().drop_positions[1]) << "the pointer is outside";
    EXPECT_TRUE(f.tab().caches.wanted_pages.contains(0));
    EXPECT_TRUE(f.tab().caches.wanted_pages.at(0));

    // A copy, because the tab's own zone may be written again by the next frame.
    const ViewRect zone = *f.tab().page_drop_zone;
    ImGui::GetIO().MousePos = ImVec2((zone.min_x + zone.max_x) / 2, zone.min_y + 1.0f);
    f.frame();
    EXPECT_EQ(f.tab().drop_positions[1], 0u) << "above the first centre";

    f.app.chrome.palette_open = true;
    // Emptied by hand, so that a zone left over from the earlier frames can't be taken for one set
    // while the palette is open.
    f.tab().page_drop_zone.reset();
    f.tab().drop_positions[1].reset();
    f.frame();
    EXPECT_FALSE(f.tab().page_drop_zone) << "no drops while the palette is open";
}

TEST(PagesTabFrames, DraggingAPageBelowTheNextLeavesAMove) {
    PagesFrames f(5);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(-100.0f, -100.0f);
    f.frame();
    const ViewRect zone = *f.tab().page_drop_zone;
    const float x = (zone.min_x + zone.max_x) / 2;
    // Each cell of a 200 × 100 page is half as high as it is wide.
    io.MousePos = ImVec2(x, zone.min_y + 20.0f);
    // The pointer rests on the first cell for a frame before the button goes down, so the press
    // lands on a cell already hovered.
    f.frame();
    io.MouseDown[0] = true;
    f.frame();
    // Moves in steps of 20 points, as a hand would, with a frame for each, so the drag passes
    // ImGui's drag threshold while the button is held.
    for (float y = 20.0f; y <= 300.0f; y += 20.0f) {
        io.MousePos = ImVec2(x, zone.min_y + y);
        f.frame();
    }
    ASSERT_TRUE(f.tab().dragged_pages);
    EXPECT_EQ(*f.tab().dragged_pages, Pages{0});
    io.MouseDown[0] = false;
    f.frame();
    EXPECT_FALSE(f.tab().dragged_pages);
    const auto* move = move_of(f.tab());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->pages, Pages{0});
    // The exact place depends on the cell heights in the panel, so only a real move down is
    // required: page 0 with target 0 would be no move at all.
    EXPECT_GE(move->to, 1u);
    EXPECT_EQ(f.tab().selected_pages, (std::set<std::uint64_t>{move->to}));
}

}  // namespace
}  // namespace ts::ui
