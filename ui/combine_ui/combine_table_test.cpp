// The Combine file table in real frames of the program: sorting by a
// heading, moving a column, dragging rows, the Pages box with its undo step
// and a refused range; and the column helpers behind them.
#include "ui/combine_ui/combine_table.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "ui/app/main_area.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_toolbar.hpp"
#include "ui/combine_ui/combine_view.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

using testing::lettered_pdf;
using testing::shared_text;

// Where the table was laid out in the last frame.
struct TableGeometry {
    // Index 0 is the grip column, so a place in the saved order is found one further on.
    std::vector<std::pair<float, float>> columns;  // left and right, by display position
    float top = 0.0f;
    std::vector<float> rows;  // the middle of each row, found by the pointer
};

// Finds the file table in ImGui's own table pool by its six columns. Earlier generations may still
// be in the pool, so the one active in the current frame is taken; the call therefore has to be
// made before the frame ends. Without a match there is no geometry.
std::optional<TableGeometry> drawn_table() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (int n = 0; n < g.Tables.GetMapSize(); ++n) {
        ImGuiTable* table = g.Tables.TryGetMapData(n);
        if (!table || table->ColumnsCount != 6 || table->LastFrameActive != g.FrameCount) continue;
        TableGeometry geometry;
        for (int c = 0; c < 6; ++c)
            geometry.columns.emplace_back(table->Columns[c].MinX, table->Columns[c].MaxX);
        geometry.top = table->OuterRect.Min.y;
        return geometry;
    }
    return std::nullopt;
}

// Runs the program's frames with five files, a.pdf to e.pdf, and plays pointer gestures on the
// table. Each gesture is a series of calls to frame(), which refreshes the geometry and the logged
// text that the next step relies on. Points are worked out from the last frame drawn, so a change
// of columns needs a frame before a new point is asked for.
struct CombineTable : ::testing::Test {
    AppFrames frames;
    // Refers into frames, which therefore has to be declared first.
    App& app = frames.app;
    std::string logged;
    TableGeometry table;

    // The list view is chosen and the files added before the first frame. find_rows comes last
    // because it reads the column positions those frames recorded.
    CombineTable() {
        frames.start();
        app.synchronous_work = true;
        app.user_settings.combine_view = 1;
        std::vector<CombineInput> inputs;
        for (const char letter : std::string("abcde")) {
            // Taking 32 from a lower-case ASCII letter gives its capital, 97 to 65 for a, so a.pdf
            // is lettered A. Each file has 5 pages, the number in the "of 5" texts checked below.
            inputs.push_back({CombineFromFile{}, std::string(1, letter) + ".pdf", std::nullopt,
                              shared_text(lettered_pdf(static_cast<char>(letter - 32), 5)),
                              std::nullopt});
        }
        add_combine_files(app.combine, app.documents, app.notice, std::move(inputs), {});
        frame();
        frame();
        find_rows();
    }
    // Runs one whole frame: the program's logic first, then the panel in a window that fills the
    // display from the origin, so window and pointer coordinates agree.
    void frame() {
        frames.shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("combine-table-test", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            logged = logged_text([&] {
                if (combine_view_shown(app.documents))
                    show_combine_panel(combine_scope(area_scope(app), main_area_parts(app)));
            });
            ImGui::End();
            if (auto geometry = drawn_table()) {
                // drawn_table doesn't measure rows, so those found earlier are carried over. If no
                // table was drawn, the old geometry stays.
                geometry->rows = std::move(table.rows);
                table = *geometry;
            }
        });
    }
    // The rows' middles: where the item under the pointer changes going
    // down the name column; the first item is the heading.
    void find_rows() {
        // Goes down the middle of the column right of the grip, which is File name in the default
        // order the fixture starts with.
        const float x = (table.columns[1].first + table.columns[1].second) / 2.0f;
        ImGuiID current = 0;
        float start = 0.0f;
        table.rows.clear();
        // Each step of 2 points needs a frame of its own, because ImGui works out the hovered item
        // while drawing. The search ends 400 points below the table's top.
        for (float y = table.top + 2.0f; y < table.top + 400.0f; y += 2.0f) {
            frames.shell.move_pointer(ImVec2(x, y));
            frame();
            const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
            if (hovered == current) continue;
            // An item is recorded when the pointer leaves it. One first hit at 130 and left at 162
            // was last hit at 160, so its middle is 145. Stretches with nothing hovered have ID 0
            // and add nothing.
            if (current != 0) table.rows.push_back((start + y - 2.0f) / 2.0f);
            current = hovered;
            start = y;
            // One more than the number of files, for the heading that is removed below.
            if (table.rows.size() == app.combine.combine_files.size() + 1) break;
        }
        if (!table.rows.empty()) table.rows.erase(table.rows.begin());
        // The pointer is parked outside the window and a frame drawn, so that no hover is left
        // over for the test.
        frames.shell.move_pointer(ImVec2(-100.0f, -100.0f));
        frame();
    }
    // A point in the heading of a column wherever it is displayed now: its place in the saved
    // order plus one for the grip. The share `at` runs from 0 at the left edge to 1 at the right,
    // and 13 points is half the heading's height of 26.
    ImVec2 heading(CombineColumn column, float at = 0.5f) const {
        const auto position = std::ranges::find(app.user_settings.combine_columns.order,
                                                static_cast<std::uint8_t>(column)) -
                              app.user_settings.combine_columns.order.begin();
        const auto [left, right] = table.columns[static_cast<std::size_t>(position) + 1];
        return {left + (right - left) * at, table.top + 13.0f};
    }
    // Takes x from the heading and y from the measured row. A row that find_rows didn't find
    // throws here instead of giving a wrong point.
    ImVec2 cell(std::size_t row, CombineColumn column, float at = 0.5f) const {
        ImVec2 point = heading(column, at);
        point.y = table.rows.at(row);
        return point;
    }
    ImVec2 grip(std::size_t row) const {
        return {(table.columns[0].first + table.columns[0].second) / 2.0f, table.rows.at(row)};
    }
    // The pointer rests on the spot for a frame before the press, so the item is already hovered.
    // The last frame draws the outcome, so the test reads the table as it is after the click.
    void click(ImVec2 at) {
        frames.shell.move_pointer(at);
        frame();
        frames.shell.click(at);
        frame();
        frames.shell.move_pointer(at);
        frame();
    }
    // The pointer pressed at `from` and moved to `to`, still held there.
    void drag_held(ImVec2 from, ImVec2 to) {
        // Five held frames at 0, 25, 50, 75 and 100 percent of the way. The first presses on the
        // source and the later ones move, since ImGui starts a drag only once the held pointer has
        // travelled past its threshold.
        frames.shell.move_pointer(from);
        frame();
        for (int step = 0; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.0f;
            frames.shell.hold_pointer(
                ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            frame();
        }
    }
    // The held pointer let go where it is.
    void drop(ImVec2 at) {
        // One more held frame at the target before the release lets the target see the drag first.
        // The frame after the release delivers it, and the last one draws the result.
        frames.shell.hold_pointer(at);
        frame();
        frames.shell.move_pointer(at);
        frame();
        frame();
    }
    void drag(ImVec2 from, ImVec2 to) {
        drag_held(from, to);
        drop(to);
    }
    // Gives the list as first letters in order, with a star after each selected file: "a,b*,c,d,e"
    // has b selected.
    std::string names() const {
        std::string text;
        for (const CombineEntry& entry : app.combine.combine_files) {
            if (!text.empty()) text += ",";
            text += entry.name.substr(0, 1) + (app.combine.selection.contains(entry.id) ? "*" : "");
        }
        return text;
    }
    // Replaces the selection directly, without a click, by the first letters of the names.
    void select(std::string_view letters) {
        app.combine.selection.clear();
        for (const CombineEntry& entry : app.combine.combine_files) {
            if (letters.find(entry.name[0]) != std::string_view::npos)
                app.combine.selection.insert(entry.id);
        }
    }
};

// The sort order is 1 for ascending, 0 for descending and 2 once a move by hand has broken the
// sorting. A click in that last state starts again with ascending.
TEST_F(CombineTable, AHeadingClickedThreeTimesSortsUpDownUpAndAfterAMoveUpAgain) {
    ASSERT_FALSE(table.columns.empty()) << "the table was drawn";
    ASSERT_EQ(table.rows.size(), 5u) << "each row answers the pointer";
    // Swapping two names makes the list c,b,a,d,e, so that the first sort has something to change.
    app.combine.combine_files[0].name = "c.pdf";
    app.combine.combine_files[2].name = "a.pdf";
    click(heading(CombineColumn::Name));
    EXPECT_EQ(names(), "a,b,c,d,e");
    EXPECT_EQ(app.combine.sort_order, 1);
    click(heading(CombineColumn::Name));
    EXPECT_EQ(names(), "e,d,c,b,a");
    EXPECT_EQ(app.combine.sort_order, 0);
    click(heading(CombineColumn::Name));
    EXPECT_EQ(names(), "a,b,c,d,e");
    select("a");
    // Moving a below b undoes the sorted order, which is what turns sort_order to 2.
    apply_combine_action(app.combine, CombineAction{combine_action::MoveDown{}});
    EXPECT_EQ(app.combine.sort_order, 2);
    frame();
    click(heading(CombineColumn::Name));
    EXPECT_EQ(names(), "a*,b,c,d,e") << "the next click sorts up";
    EXPECT_EQ(app.combine.sort_order, 1);
    EXPECT_EQ(app.combine.undo_steps.size(), 6u) << "the addition, three sorts, the move, a sort";
}

// The drop lands at 0.2 of the File name heading, left of its centre, so Size (2) goes before File
// name (0).
TEST_F(CombineTable, SizeDroppedLeftOfFileNameComesFirstInANewTable) {
    const std::uint64_t generation = app.combine.table_generation;
    drag(heading(CombineColumn::Size), heading(CombineColumn::Name, 0.2f));
    EXPECT_EQ(app.user_settings.combine_columns.order,
              (std::array<std::uint8_t, 5>{2, 0, 1, 3, 4}));
    EXPECT_GT(app.combine.table_generation, generation);
    EXPECT_FALSE(app.user_settings.combine_columns.widths) << "moving stores no widths";
    EXPECT_EQ(names(), "a,b,c,d,e") << "and sorts nothing";
}

// Dragging b, one of two selected rows, takes d along, and both land after e in their old order.
// The row at position 1 is then c, which is not selected, so it goes alone and replaces the
// selection.
TEST_F(CombineTable, RowsDraggedByTheGripMoveTheSelectionOrTheRowAlone) {
    select("bd");
    drag(grip(1), cell(4, CombineColumn::Name));
    EXPECT_EQ(names(), "a,c,e,b*,d*");
    drag(grip(1), cell(0, CombineColumn::Name));
    EXPECT_EQ(names(), "c*,a,e,b,d") << "c wasn't selected: it moves alone and is selected";
    // Undo brings back the selection along with the order, as the stars show.
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(names(), "a,c,e,b*,d*") << "each drop is one undo step";
}

// Undo waits while a row is dragged: the drop names its row by position.
TEST_F(CombineTable, UndoDoesNothingWhileARowIsDragged) {
    const std::size_t steps = app.combine.undo_steps.size();
    // Both points are taken before the drag begins, and the drop uses the same target, so the
    // pointer does not move between the refused undo and the release.
    const ImVec2 from = grip(1);
    const ImVec2 to = cell(4, CombineColumn::Name);
    drag_held(from, to);
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(names(), "a,b,c,d,e") << "the addition is not undone";
    EXPECT_EQ(app.combine.undo_steps.size(), steps);
    drop(to);
    EXPECT_EQ(names(), "a,c,d,e,b*") << "the dragged row lands";
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(names(), "a,b,c,d,e") << "once dropped, undo takes the move back";
}

// Several edits in one box must collapse into a single undo step, so the count is compared with
// that before the click.
TEST_F(CombineTable, TypingIntoAPagesBoxIsOneUndoStep) {
    const std::size_t steps = app.combine.undo_steps.size();
    // A quarter of the way across the cell is where the text box is hit.
    click(cell(1, CombineColumn::Pages, 0.25f));
    EXPECT_EQ(names(), "a,b*,c,d,e") << "the box's row is selected";
    ImGui::GetIO().AddInputCharactersUTF8("1-3");
    frame();
    EXPECT_EQ(app.combine.combine_files[1].page_range, "1-3");
    // A second frame, because the text logged is that of the last frame and the count is to be
    // read after the edit was stored.
    frame();
    EXPECT_TRUE(logged.find("3 of 5") != std::string::npos) << logged;
    // Backspace leaves "1-" and the 2 then makes "1-2", so the box passes through an unfinished
    // range on the way.
    frames.shell.press_key(ImGuiKey_Backspace);
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("2");
    frame();
    EXPECT_EQ(app.combine.combine_files[1].page_range, "1-2");
    EXPECT_EQ(app.combine.combine_files.size(), 5u) << "Backspace in the box removes no file";
    EXPECT_EQ(app.combine.undo_steps.size(), steps + 1);
    // Clicking an empty corner takes the focus off the box before the undo.
    click(ImVec2(5.0f, 5.0f));
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(app.combine.combine_files[1].page_range, "") << "one undo restores the box";
}

// The range is written straight into the entry, past the text box. Pages up to 9 are asked of a
// file with 5, so page_selection returns an error, and the same text must appear in the table.
TEST_F(CombineTable, ARefusedRangeShowsItsErrorAndBlocksCombine) {
    app.combine.combine_files[2].page_range = "2-9";
    frame();
    EXPECT_TRUE(logged.find("? of 5") != std::string::npos) << logged;
    CombineEntry& entry = app.combine.combine_files[2];
    const PageSelection selection = page_selection(entry);
    ASSERT_FALSE(selection);
    EXPECT_TRUE(logged.find(selection.error()) != std::string::npos)
        << "the Warnings cell says why";
    std::vector<PageSelection> selections;
    // One selection per file in list order, since the two vectors are matched by index.
    for (CombineEntry& each : app.combine.combine_files) selections.push_back(page_selection(each));
    EXPECT_TRUE(combine_blocker(app.combine.combine_files, selections).has_value());
}

// Each heading is a button to assistive technology, named by its caption
// and, on the sorted column, the direction.
TEST_F(CombineTable, HeadingsAreButtonsNamedWithTheirSortDirection) {
    // One row of the table of cases; an order of 2 means that even the sort column is named by its
    // caption alone.
    struct Case {
        CombineColumn column;
        std::uint8_t order;
        std::string sorted_name;  // the sorted column's name, or its caption alone
    };
    const std::vector<Case> cases = {
        {CombineColumn::Size, 0, "Size, sorted descending"},
        {CombineColumn::Name, 1, "File name, sorted ascending"},
        {CombineColumn::Size, 2, "Size"},
    };
    for (const Case& c : cases) {
        app.combine.sort_column = static_cast<std::uint8_t>(c.column);
        app.combine.sort_order = c.order;
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
        // All five headings are looked up in each case, so a direction that shows up on the wrong
        // column fails too.
        for (const std::uint8_t column : CombineColumns{}.order) {
            const std::string name = column == static_cast<std::uint8_t>(c.column)
                                         ? c.sorted_name
                                         : combine_column_title(static_cast<CombineColumn>(column));
            const WidgetNode* heading = shown.only(WidgetRole::Button, name);
            ASSERT_NE(heading, nullptr) << name;
            EXPECT_FALSE(heading->disabled) << name;
            EXPECT_TRUE(heading->clickable) << name;
        }
    }
}

// The lower limit is the height to keep and the upper one is the row's, so the box can't spill
// into its neighbours.
TEST_F(CombineTable, PagesBoxesAreAtLeastThirtyPointsHighInTheirRow) {
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
    std::size_t boxes = 0;
    for (const auto& [id, node] : shown.tree.nodes) {
        if (node.role != WidgetRole::TextInput || !node.bounds) continue;
        ++boxes;
        EXPECT_GE(node.bounds->y1 - node.bounds->y0, 30.0);
        EXPECT_LE(node.bounds->y1 - node.bounds->y0, 32.0) << "inside the 32-point row";
    }
    // Five boxes for five files also shows that no row was left out by the clipper; otherwise the
    // height checks could pass on fewer boxes or none.
    EXPECT_EQ(boxes, app.combine.combine_files.size());
}

// "{n} selected" stands 6 points after the view switch.
TEST_F(CombineTable, TheSelectionCountFollowsTheViewSwitchAfterSixPoints) {
    select("bd");
    frame();
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
    const WidgetNode* list_view = shown.only(WidgetRole::Button, "List view");
    ASSERT_NE(list_view, nullptr);
    const WidgetRect button = *list_view->bounds;
    // The toolbar draws nothing else right of the switch in list view: past
    // the button's own soft edge, the leftmost glyph there is the count's.
    const ImGuiWindow* view = ImGui::FindWindowByID(static_cast<ImGuiID>(list_view->window));
    ASSERT_NE(view, nullptr);
    // If no glyph is found this huge value remains, and the check at the end fails.
    float first_glyph = FLT_MAX;
    // The text's position is read from the vertices drawn. With the button ending at 200, those
    // right of 202 at the button's height count, and the leftmost has to lie between 204.5 and
    // 207.5.
    for (const ImDrawVert& vertex : view->DrawList->VtxBuffer) {
        if (vertex.pos.y >= button.y0 && vertex.pos.y <= button.y1 &&
            vertex.pos.x > button.x1 + 2.0)
            first_glyph = std::min(first_glyph, vertex.pos.x);
    }
    ASSERT_TRUE(logged.find("2 selected") != std::string::npos) << logged;
    EXPECT_NEAR(first_glyph - button.x1, 6.0, 1.5);
}

// The widths ImGui reports must match those handed to it. If they were stored without a resize,
// the columns would stop following the area.
TEST_F(CombineTable, FramesWithoutAResizeStoreNoWidths) {
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(app.user_settings.combine_columns.widths);
}

// Exactly half a point, 170 to 170.5, is not yet a move. Once Modified differs by 0.6, the whole
// set is stored, the 170.5 included.
TEST(CombineColumns, WidthsAreStoredOnlyWhenOneMovedByMoreThanHalfAPoint) {
    const ColumnWidths handed = {300.0f, 170.0f, 84.0f, 110.0f, 200.0f};
    CombineColumns columns;
    ColumnWidths reported = handed;
    reported[1] += 0.5f;
    store_reported_widths(columns, handed, reported);
    EXPECT_FALSE(columns.widths);
    reported[3] -= 0.6f;
    store_reported_widths(columns, handed, reported);
    EXPECT_EQ(columns.widths, reported);
}

// The first area is 1000 plus the grip's 18 and six gaps of 6, so the basis is 1000 and 636 is
// left to share after the fixed 364.
TEST(CombineColumns, DefaultWidthsFollowTheAreaAndANarrowOneKeepsTheFloor) {
    CombineState combine;
    const CombineColumns columns;
    const ColumnWidths wide = combine_table_widths(combine, columns, 1000.0f + 18.0f + 36.0f, 6.0f);
    EXPECT_FLOAT_EQ(wide[0], 0.55f * (1000.0f - 364.0f));
    EXPECT_FLOAT_EQ(wide[4], 0.45f * (1000.0f - 364.0f));
    EXPECT_EQ(wide[1], 170.0f);
    EXPECT_EQ(wide[2], 84.0f);
    const std::uint64_t generation = combine.table_generation;
    // Moves the basis by 0.9, which is within the point of tolerance.
    combine_table_widths(combine, columns, 1000.9f + 18.0f + 36.0f, 6.0f);
    EXPECT_EQ(combine.table_generation, generation) << "a point or less keeps the table";
    // An area of 300 has a basis of 246, less than the fixed columns take, so the floor of 260
    // applies: 55 percent is 143, and 45 percent is 117, raised to the minimum of 120.
    const ColumnWidths narrow = combine_table_widths(combine, columns, 300.0f, 6.0f);
    EXPECT_GT(combine.table_generation, generation);
    EXPECT_FLOAT_EQ(narrow[0], 143.0f);
    EXPECT_FLOAT_EQ(narrow[4], 120.0f);
}

// Works on the state alone, without frames. The default order is 0,1,2,3,4, and the events build
// on each other's result.
TEST(CombineColumns, ColumnEventsMoveResetAndSort) {
    CombineState combine;
    CombineColumns columns;
    std::optional<CombineAction> action;
    apply_column_event(combine, columns,
                       column_event::Move{CombineColumn::Size, CombineColumn::Name, false}, action);
    EXPECT_EQ(columns.order, (std::array<std::uint8_t, 5>{2, 0, 1, 3, 4}));
    apply_column_event(combine, columns,
                       column_event::Move{CombineColumn::Name, CombineColumn::Warnings, true},
                       action);
    // Taking 0 out of 2,0,1,3,4 leaves 2,1,3,4, and it goes in again after Warnings (4).
    EXPECT_EQ(columns.order, (std::array<std::uint8_t, 5>{2, 1, 3, 4, 0}));
    // One new table for each of the two moves; neither sets an action.
    EXPECT_EQ(combine.table_generation, 2u);
    EXPECT_FALSE(action);
    // Widths and basis are given values first, so that the reset has something to clear.
    columns.widths = ColumnWidths{1, 2, 3, 4, 5};
    combine.table_width_basis = 800.0f;
    apply_column_event(combine, columns, column_event::Reset{}, action);
    EXPECT_EQ(columns, CombineColumns{});
    EXPECT_EQ(combine.table_width_basis, 0.0f);
    // Sorting is the one event handed on as an action; here it leaves the columns alone.
    apply_column_event(combine, columns, column_event::Sort{CombineColumn::Modified}, action);
    ASSERT_TRUE(action);
    EXPECT_EQ(std::get<combine_action::SortBy>(action->kind).column, CombineColumn::Modified);
}

TEST(CombineToolbarLabels, RemoveNamesWhatItRemoves) {
    CombineState combine;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        CombineEntry entry;
        entry.name = name;
        // IDs are handed out from 0, so a.pdf is 0 and b.pdf is 1 in the selections below.
        entry.id = combine.next_entry_id++;
        combine.combine_files.push_back(entry);
    }
    EXPECT_EQ(remove_button_label(combine, 0), "Remove");
    // A single selected file is named in the label; from two on, the number stands in for the
    // names.
    combine.selection = {1};
    EXPECT_EQ(remove_button_label(combine, 1), "Remove b.pdf");
    combine.selection = {0, 1};
    EXPECT_EQ(remove_button_label(combine, 2), "Remove 2 files");
    combine.selection.clear();
    // With no file selected, the label counts the selected pages instead. The three at the end
    // belong to two different files and are counted together.
    combine.selected_pages = {{0, 0}};
    EXPECT_EQ(remove_button_label(combine, 0), "Remove page");
    combine.selected_pages = {{0, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(remove_button_label(combine, 0), "Remove 3 pages");
}

}  // namespace
}  // namespace ts::ui
