#include "export/layout_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "export/export_text.hpp"
#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::grid_runs;
using testing::letter_page;
using testing::run_at;

const std::vector<double> kThreeColumns = {72, 200, 300};

std::string paragraph_text(const layout_block::Paragraph& p) {
    std::string text;
    for (const TextPiece& piece : p.pieces) text += piece.text;
    return text;
}

std::vector<std::string> cell_texts(const LayoutRow& row) {
    std::vector<std::string> texts;
    for (const LayoutCell& cell : row.cells) texts.push_back(cell.text);
    return texts;
}

TEST(ColumnAnchors, RunningMeanDecidesWhoJoins) {
    struct Case {
        std::vector<double> left_edges;
        std::vector<double> anchors;
    };
    const Case cases[] = {
        // 3 lies within 4 of 0, 5 within 4 of the mean 1.5.
        {{0, 3, 5}, {8.0 / 3}},
        // 6 lies 4.5 from the mean 1.5: an anchor of its own, of one run.
        {{0, 3, 6}, {1.5}},
        {{6, 0, 3, 6}, {1.5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<ExportRun> runs;
        double top = 700;
        for (const double x : c.left_edges) runs.push_back(run_at("text", x, top -= 20, x + 30));
        const ColumnAnchors anchors = column_anchors(runs);
        ASSERT_EQ(anchors.x.size(), c.anchors.size()) << c.left_edges.size();
        for (std::size_t i = 0; i < c.anchors.size(); ++i)
            EXPECT_DOUBLE_EQ(anchors.x[i], c.anchors[i]);
    }
    // Blank runs, and boxes taller than five times their size, take no part.
    std::vector<ExportRun> runs = {run_at("  ", 10, 700, 40), run_at("a", 10, 680, 40),
                                   run_at("b", 10, 660, 40, 2), run_at("c", 10, 640, 40, NAN)};
    runs[2].y0 = 600;
    EXPECT_TRUE(column_anchors(runs).x.empty());
}

TEST(ColumnPositions, MergeWithinFourPoints) {
    ColumnAnchors anchors;
    anchors.x = {0, 3, 6};
    anchors.member_of = {0, 1, 2, std::nullopt};
    const std::vector<TableRowEntries> rows = {{{0, 0}, {1, 1}}, {{2, 2}, {2, 3}}};
    EXPECT_EQ(column_positions(anchors, rows), (std::vector<double>{0, 6}));
    EXPECT_TRUE(column_positions(anchors, std::vector<TableRowEntries>{{{2, 3}}}).empty());
}

TEST(DetectTables, TwoColumnsNeedThreeRows) {
    const auto two_rows = grid_runs({{"a", "b"}, {"c", "d"}}, {72, 200}, 700);
    EXPECT_TRUE(detect_tables(two_rows).tables.empty());
    EXPECT_EQ(detect_tables(two_rows).in_table, std::vector<bool>(4, false));

    const auto three_rows = grid_runs({{"a", "b"}, {"c", "d"}, {"e", "f"}}, {72, 200}, 700);
    const PageTables found = detect_tables(three_rows);
    ASSERT_EQ(found.tables.size(), 1u);
    const LayoutTable& table = found.tables[0];
    EXPECT_EQ(table.columns, (std::vector<double>{72, 200}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(cell_texts(table.rows[2]), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(found.in_table, std::vector<bool>(6, true));
    EXPECT_DOUBLE_EQ(table.x0, 72);
    EXPECT_DOUBLE_EQ(table.x1, 244);
    EXPECT_DOUBLE_EQ(table.y1, 700);
    EXPECT_DOUBLE_EQ(table.y0, 649);
}

// Lines of two text columns beside each other line up like cells; the
// columns are told from a table by the gutter that runs on above or below
// them, and by the prose in every column.
TEST(DetectTables, TextColumnsAreNoTable) {
    const std::string prose = "words of a long line of prose";
    struct Case {
        const char* name;
        std::vector<ExportRun> around;  // beside the three rows at 700, 680, 660
        std::vector<std::string> cells;
        std::size_t tables;
    };
    const std::vector<std::string> short_cells = {"North", "120", "South", "95", "West", "210"};
    // Lines of text columns reach across their columns; cells leave space.
    const auto right_edge = [&](const std::vector<std::string>& cells, std::size_t i) {
        if (cells[i] != prose && cells[i] != "three words wide") return i % 2 == 0 ? 120.0 : 350.0;
        return i % 2 == 0 ? 280.0 : 540.0;
    };
    const std::vector<std::string> prose_cells(6, prose);
    const std::vector<std::string> narrow_lines(6, "three words wide");
    const Case cases[] = {
        {"short cells alone", {}, short_cells, 1},
        {"three columns in two rows", {}, {}, 0},
        {"prose in both columns", {}, prose_cells, 0},
        {"few words filling both columns", {}, narrow_lines, 0},
        {"a line of each column above",
         {run_at("end of a paragraph", 72, 740, 180), run_at("a column's line", 320, 720, 420)},
         short_cells,
         0},
        {"a line across above", {run_at("a line across the page", 72, 720, 500)}, short_cells, 1},
        {"a line of each column below",
         {run_at("a left line", 72, 640, 180), run_at("a right line", 320, 620, 420)},
         short_cells,
         0},
    };
    for (const Case& c : cases) {
        std::vector<ExportRun> runs;
        if (c.cells.empty()) {
            runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}}, kThreeColumns, 700);
        } else {
            for (std::size_t i = 0; i < c.cells.size(); ++i)
                runs.push_back(run_at(c.cells[i], i % 2 == 0 ? 72 : 320,
                                      700 - 20.0 * static_cast<double>(i / 2),
                                      right_edge(c.cells, i)));
        }
        runs.insert(runs.end(), c.around.begin(), c.around.end());
        EXPECT_EQ(detect_tables(runs).tables.size(), c.tables) << c.name;
    }
    // The first and last of three narrow justified columns: few words on
    // each line, far from the next column (the middle one, elsewhere on the
    // page), but every line ending at one edge.
    const std::vector<ExportRun> narrow = {run_at("level system effect", 90.1, 448.3, 219.7),
                                           run_at("section precision report", 90.1, 431.0, 219.7),
                                           run_at("group therefore analysis", 90.1, 413.8, 219.7),
                                           run_at("analysis process", 392.3, 446.9, 522.1),
                                           run_at("however change", 392.3, 429.6, 522.1),
                                           run_at("however page text", 392.3, 412.4, 521.9)};
    EXPECT_TRUE(detect_tables(narrow).tables.empty());
    // Figures with their unit, as wide and as long as each other, are cells.
    std::vector<ExportRun> units;
    for (int r = 0; r < 3; ++r) {
        const double top = 448 - 17.0 * r;
        units.push_back(run_at("1" + std::to_string(r) + ".5 kg", 90.1, top, 130));
        units.push_back(run_at("2" + std::to_string(r) + ".0 kg", 392.3, top, 432));
    }
    EXPECT_EQ(detect_tables(units).tables.size(), 1u);
}

// A table in the left column of a page, its rows on the lines of the right
// column's prose: the table keeps its own two columns, the prose stays text.
TEST(DetectTables, AProseColumnBesideATableStaysText) {
    const std::string prose = "words of a long line of prose";
    std::vector<ExportRun> runs;
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"Name", "Units"}, {"North", "120"}, {"South", "95"}, {"West", "210"}};
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const double top = 700 - 20.0 * static_cast<double>(r);
        runs.push_back(run_at(cells[r].first, 72, top, 110));
        runs.push_back(run_at(cells[r].second, 180, top, 200));
        runs.push_back(run_at(prose, 320, top, 540));
    }
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(found.tables[0].columns, (std::vector<double>{72, 180}));
    ASSERT_EQ(found.tables[0].rows.size(), 4u);
    EXPECT_EQ(cell_texts(found.tables[0].rows[3]), (std::vector<std::string>{"West", "210"}));
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(found.in_table[i], runs[i].text != prose) << runs[i].text;
}

TEST(DetectTables, AWideLastRowSpansAndLosesItsEmptyTail) {
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 700);
    // From the first column past the second's position, short of the third's.
    runs.push_back(run_at("  total  ", 72, 640, 260));
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    const LayoutTable& table = found.tables[0];
    ASSERT_EQ(table.rows.size(), 4u);
    ASSERT_EQ(table.rows[3].cells.size(), 1u);
    EXPECT_EQ(table.rows[3].cells[0].text, "total");
    EXPECT_EQ(table.rows[3].cells[0].span, 2u);
    EXPECT_TRUE(found.in_table.back());
    // A full row keeps its empty cells: the missing middle stays.
    runs = grid_runs({{"a", "b", "c"}, {"d", "", "f"}, {"g", "h", "i"}}, kThreeColumns, 700);
    const PageTables gap = detect_tables(runs);
    ASSERT_EQ(gap.tables.size(), 1u);
    EXPECT_EQ(cell_texts(gap.tables[0].rows[1]), (std::vector<std::string>{"d", "", "f"}));
    EXPECT_EQ(gap.tables[0].rows[1].cells[1].font_size, 11);
}

TEST(DetectTables, ATitleAboveIsTheFirstRow) {
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 700);
    runs.insert(runs.begin(), run_at("Heading across", 72, 720, 330));
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    ASSERT_EQ(found.tables[0].rows.size(), 4u);
    EXPECT_EQ(found.tables[0].rows[0].cells[0].span, 3u);
    EXPECT_EQ(found.tables[0].rows[0].cells[0].text, "Heading across");
}

// A paragraph's last line just above a table and the first line of one
// just below reach across its columns as a title and a footer would, but go
// on from the lines beyond them: they stay text.
TEST(DetectTables, AParagraphsLinesAreNoTitleOrFooterRow) {
    std::vector<ExportRun> runs = {run_at("A paragraph of prose above the table", 72, 740, 330),
                                   run_at("runs on to a short last line", 72, 728, 260)};
    const auto table =
        grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 710);
    runs.insert(runs.end(), table.begin(), table.end());
    for (int i = 0; i < 3; ++i)
        runs.push_back(run_at("a line of the paragraph below", 72, 655 - 12.0 * i, 330));
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    ASSERT_EQ(found.tables[0].rows.size(), 3u);
    EXPECT_EQ(found.tables[0].rows.front().cells[0].text, "a");
    EXPECT_EQ(found.tables[0].rows.back().cells[0].text, "g");
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(found.in_table[i], runs[i].text.size() == 1) << runs[i].text;
}

TEST(DetectTables, ALoneRowBetweenTwoTablesGoesToTheFirstOnly) {
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 700);
    runs.push_back(run_at("between", 72, 640, 260));
    const auto second =
        grid_runs({{"j", "k", "l"}, {"m", "n", "o"}, {"p", "q", "r"}}, kThreeColumns, 620);
    runs.insert(runs.end(), second.begin(), second.end());
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 2u);
    EXPECT_EQ(found.tables[0].rows.size(), 4u);
    EXPECT_EQ(found.tables[0].rows.back().cells[0].text, "between");
    ASSERT_EQ(found.tables[1].rows.size(), 3u);
    EXPECT_EQ(found.tables[1].rows[0].cells[0].text, "j");
    EXPECT_EQ(found.in_table, std::vector<bool>(runs.size(), true));
}

TEST(DetectTables, JoinedRunsDoNotMakeARowButTakeTheirCell) {
    std::vector<ExportRun> runs = {
        run_at("a", 72, 700, 140),
        run_at("b", 150, 700, 220),
        run_at("c", 250, 700, 300),
        run_at("d", 72, 680, 149.6),
        run_at("e", 150, 680, 220),
        run_at("f", 250, 680, 300),
        run_at("g", 72, 660, 140),
        run_at("h", 150, 660, 220),
        run_at("i", 250, 660, 300),
        // On its own the joined run leaves one column: no table row.
        run_at("j", 72, 640, 149.6),
        run_at("k", 150, 640, 200),
    };
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    ASSERT_EQ(found.tables[0].rows.size(), 3u);
    EXPECT_EQ(cell_texts(found.tables[0].rows[1]), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_FALSE(found.in_table[9]);
    EXPECT_FALSE(found.in_table[10]);
}

TEST(DetectTables, TwoRunsInOneCellJoinWithASpaceHigherFirst) {
    std::vector<ExportRun> runs =
        grid_runs({{"a", "b", "c"}, {"", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 700);
    // Two pieces in the first column of the middle row: the second starts
    // where the first ends, a little higher.
    runs.push_back(run_at("low", 72, 680, 74.5));
    runs.push_back(run_at("high", 75, 680.5, 110));
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(found.tables[0].rows[1].cells[0].text, "high low");
}

// The runs come in the text layer's reading order: a page of two text
// columns, read down the left one and then the right one, stays in that
// order; a table comes where its first cell does, a picture before the
// first line of its column below its top.
TEST(LayoutPages, RunOrderWithTablesAndPicturesAmongTheLines) {
    ExportPage first = letter_page({run_at("left one of the prose", 72, 700, 280),
                                    run_at("left two ends it", 72, 686, 120),
                                    run_at("right one of the prose", 320, 700, 540),
                                    run_at("right two of the prose", 320, 686, 540)});
    const auto table =
        grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, kThreeColumns, 600);
    first.runs.insert(first.runs.end(), table.begin(), table.end());
    first.runs.push_back(run_at("after the table", 72, 500, 280));
    // Below the right column's lines, with nothing of its column below it:
    // after that column's last line.
    first.images.push_back(testing::image_at(400, 560, 540, 660));
    const ExportPage second = letter_page(
        {}, {testing::image_at(72, 100, 200, 200), testing::image_at(72, 300, 200, 400)});
    const std::vector<ExportPage> pages = {first, second};
    const std::vector<LayoutBlock> flow = layout_pages(pages);
    ASSERT_EQ(flow.size(), 8u);
    const auto text = [&](std::size_t i) {
        return paragraph_text(std::get<layout_block::Paragraph>(flow[i]));
    };
    // Each column's two lines make one paragraph.
    EXPECT_EQ(text(0), "left one of the prose left two ends it");
    EXPECT_EQ(text(1), "right one of the prose right two of the prose");
    EXPECT_EQ(std::get<layout_block::Image>(flow[2]).image, &pages[0].images[0]);
    EXPECT_EQ(std::get<layout_block::Table>(flow[3]).table.rows.size(), 3u);
    EXPECT_EQ(text(4), "after the table");
    EXPECT_TRUE(std::holds_alternative<layout_block::PageBreak>(flow[5]));
    // A page without runs: its images, the highest first.
    EXPECT_EQ(std::get<layout_block::Image>(flow[6]).image, &pages[1].images[1]);
    EXPECT_EQ(std::get<layout_block::Image>(flow[7]).image, &pages[1].images[0]);
    EXPECT_TRUE(layout_pages({}).empty());
}

// The text layer may take a paragraph of each column in turn; the export
// reads each column to its end. A title across the page comes first, a band
// across below the columns last.
TEST(ReadingOrder, ColumnsToTheirEndBetweenBandsAcross) {
    const auto lines = [](const std::string& name, double x0, double x1, double top, int count) {
        std::vector<ExportRun> runs;
        for (int i = 0; i < count; ++i)
            runs.push_back(run_at(name + std::to_string(i), x0, top - 14.0 * i, x1));
        return runs;
    };
    std::vector<ExportRun> runs = {run_at("title", 72, 760, 540, 20)};
    for (const auto& part : {lines("left a", 72, 290, 700, 4), lines("right a", 320, 540, 700, 6),
                             lines("left b", 72, 290, 630, 5), lines("right b", 320, 540, 600, 3),
                             lines("below", 72, 540, 500, 2)})
        runs.insert(runs.end(), part.begin(), part.end());
    std::vector<std::string> read;
    const ReadingOrder order = reading_order(runs);
    for (const std::size_t i : order.runs) read.push_back(runs[i].text);
    std::vector<std::string> expected = {"title"};
    for (const auto& [name, count] :
         {std::pair{"left a", 4}, {"left b", 5}, {"right a", 6}, {"right b", 3}, {"below", 2}})
        for (int i = 0; i < count; ++i) expected.push_back(name + std::to_string(i));
    EXPECT_EQ(read, expected);
    // The two columns are text columns 1 and 2; the title and the band
    // below lie in none.
    EXPECT_EQ(order.columns, 2u);
    EXPECT_EQ(order.column.front(), 0u);
    EXPECT_EQ(order.column[1], 1u);
    EXPECT_EQ(order.column[1 + 4 + 5], 2u);
    EXPECT_EQ(order.column.back(), 0u);
    // A run without a finite box comes last.
    runs.insert(runs.begin(), run_at("nowhere", NAN, 700, 100));
    EXPECT_EQ(reading_order(runs).runs.back(), 0u);
}

// Short cells side by side on their lines, too few rows for a table or
// lined up with the text columns above them, are read row by row, as
// pdftotext reads them; prose columns beside each other are read down.
TEST(ReadingOrder, AGridIsReadRowByRow) {
    const auto read = [](const std::vector<ExportRun>& runs) {
        std::vector<std::string> texts;
        for (const std::size_t i : reading_order(runs).runs) texts.push_back(runs[i].text);
        return texts;
    };
    // Two rows with wide gaps between a paragraph above and one below: the
    // last cell's column stands clear of both paragraphs.
    std::vector<ExportRun> lone = {run_at("a paragraph above the grid of figures", 72, 740, 380),
                                   run_at("Region", 72, 710, 104),
                                   run_at("North", 72, 696, 96),
                                   run_at("Units sold", 252, 710, 296),
                                   run_at("120", 252, 696, 269),
                                   run_at("Mean price", 432, 710, 481),
                                   run_at("4.50", 432, 696, 451),
                                   run_at("a paragraph below the grid of figures", 72, 670, 380)};
    EXPECT_EQ(read(lone),
              (std::vector<std::string>{"a paragraph above the grid of figures", "Region",
                                        "Units sold", "Mean price", "North", "120", "4.50",
                                        "a paragraph below the grid of figures"}));
    // Cells on the text columns' left edges, below them (the text layer
    // gives the columns' lines a column at a time, the cells row by row).
    std::vector<ExportRun> under = {run_at("the left column of prose text", 72, 740, 290),
                                    run_at("goes on for one more line", 72, 726, 290),
                                    run_at("the right column of prose text", 320, 740, 540),
                                    run_at("and ends above the figures", 320, 726, 540)};
    for (const auto& [name, value, top] :
         {std::tuple{"Region", "Units", 690.0}, {"North", "120", 674.0}, {"West", "95", 658.0}}) {
        under.push_back(run_at(name, 72, top, 110));
        under.push_back(run_at(value, 320, top, 340));
    }
    EXPECT_EQ(read(under), (std::vector<std::string>{
                               "the left column of prose text", "goes on for one more line",
                               "the right column of prose text", "and ends above the figures",
                               "Region", "Units", "North", "120", "West", "95"}));
    // A grid within the left column, below the right column's end: read in
    // its column, before the right one.
    std::vector<ExportRun> within = {run_at("the left column of prose text", 72, 740, 290),
                                     run_at("goes on for one more line", 72, 726, 290),
                                     run_at("and one more above the grid", 72, 712, 290),
                                     run_at("the right column of prose text", 320, 740, 540)};
    for (const auto& [name, value, top] :
         {std::tuple{"Region", "Units", 690.0}, {"North", "120", 674.0}}) {
        within.push_back(run_at(name, 72, top, 110));
        within.push_back(run_at(value, 200, top, 220));
    }
    EXPECT_EQ(read(within), (std::vector<std::string>{
                                "the left column of prose text", "goes on for one more line",
                                "and one more above the grid", "Region", "Units", "North", "120",
                                "the right column of prose text"}));
}

// A table in the left column, its rows further apart than the lines of the
// right column beside it: lines of the right column fall between its rows
// on the page as a whole, so the table is found within its own column.
TEST(LayoutPages, ATableWithinOneTextColumn) {
    std::vector<ExportRun> runs = {run_at("a left line across the column", 72, 760, 290)};
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"Name", "Units"}, {"North", "120"}, {"South", "95"}, {"West", "210"}};
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const double top = 710 - 26.0 * static_cast<double>(r);
        runs.push_back(run_at(cells[r].first, 72, top, 110));
        runs.push_back(run_at(cells[r].second, 180, top, 200));
    }
    runs.push_back(run_at("another left line after it", 72, 560, 200));
    for (int i = 0; i < 12; ++i)
        runs.push_back(
            run_at("right line " + std::to_string(i) + " of prose text", 320, 740 - 14.0 * i, 540));
    const std::vector<ExportPage> pages = {letter_page(runs)};
    const std::vector<LayoutBlock> flow = layout_pages(pages);
    std::vector<std::string> read;
    std::size_t tables = 0;
    for (const LayoutBlock& block : flow) {
        if (const auto* p = std::get_if<layout_block::Paragraph>(&block))
            read.push_back(paragraph_text(*p));
        if (const auto* t = std::get_if<layout_block::Table>(&block)) {
            ++tables;
            read.push_back("table");
            EXPECT_EQ(t->table.columns, (std::vector<double>{72, 180}));
            EXPECT_EQ(t->table.rows.size(), 4u);
        }
    }
    EXPECT_EQ(tables, 1u);
    std::vector<std::string> expected = {"a left line across the column", "table",
                                         "another left line after it", ""};
    for (int i = 0; i < 12; ++i)
        expected.back() +=
            (i ? " right line " : "right line ") + std::to_string(i) + " of prose text";
    EXPECT_EQ(read, expected);
}

// Lines in reading order come back as paragraphs: the texts of the page's
// paragraphs, and the white above the second.
TEST(LayoutPages, LinesJoinedIntoParagraphs) {
    const std::string full = "a line of prose that reaches the column's edge";
    const auto line = [](std::string text, double x0, double top, double x1, double size = 11) {
        return run_at(std::move(text), x0, top, x1, size);
    };
    struct Case {
        const char* name;
        std::vector<ExportRun> runs;
        std::vector<std::string> paragraphs;
        double space_before = 0;  // of the second paragraph
    };
    const std::string two = full + " " + full;
    // Hebrew words: "shalom olam" and "shalom".
    const std::string hebrew =
        "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "
        "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";
    const std::string word = "\u05e9\u05dc\u05d5\u05dd";
    const Case cases[] = {
        {"a short last line ends one",
         {line(full, 72, 700, 540), line("ends here", 72, 686, 150), line(full, 72, 672, 540)},
         {full + " ends here", full}},
        {"a first line set in starts one",
         {line(full, 72, 700, 540), line(full, 72, 686, 540), line(full, 90, 672, 540),
          line(full, 72, 658, 540)},
         {two, two}},
        {"wider white between them",
         {line(full, 72, 700, 540), line(full, 72, 686, 540), line(full, 72, 662, 540)},
         {two, full},
         10},
        // One line's pitch taken as 1.2 sizes: 15 points from edge to edge.
        {"another size",
         {line(full, 72, 700, 540), line(full, 72, 686, 540, 12)},
         {full, full},
         15 - 1.2 * 12},
        {"a hyphen that breaks a word goes",
         {line("a long line that ends in measure-", 72, 700, 540),
          line("ment goes on", 72, 686, 160)},
         {"a long line that ends in measurement goes on"}},
        {"a hyphen before a capital stays",
         {line("a line that ends in Anglo-", 72, 700, 540), line("Saxon words", 72, 686, 160)},
         {"a line that ends in Anglo- Saxon words"}},
        {"lines centred on one another",
         {line("A title set in the centre", 150, 740, 460, 20),
          line("over two lines", 220, 714, 390, 20)},
         {"A title set in the centre over two lines"}},
        {"from one column's end to the next one's top",
         {line(full, 72, 700, 290), line(full, 72, 686, 290), line(full, 320, 700, 540),
          line("ends it", 320, 686, 400)},
         {full + " " + two + " ends it"}},
        {"right-to-left lines end at the left",
         {line(hebrew, 72, 700, 540), line(hebrew, 72, 686, 540), line(word, 460, 672, 540),
          line(hebrew, 72, 658, 540), line(hebrew, 90, 644, 540)},
         {hebrew + " " + hebrew + " " + word, hebrew + " " + hebrew}},
        {"the next column's first line set in",
         {line(full, 72, 700, 290), line(full, 72, 686, 290), line(full, 338, 700, 540),
          line("ends it", 320, 686, 400)},
         {two, full + " ends it"}},
    };
    for (const Case& c : cases) {
        const std::vector<ExportPage> pages = {letter_page(c.runs)};
        const std::vector<LayoutBlock> flow = layout_pages(pages);
        std::vector<std::string> read;
        std::vector<double> white;
        for (const LayoutBlock& block : flow) {
            const auto* p = std::get_if<layout_block::Paragraph>(&block);
            ASSERT_NE(p, nullptr) << c.name;
            read.push_back(paragraph_text(*p));
            white.push_back(p->space_before);
        }
        EXPECT_EQ(read, c.paragraphs) << c.name;
        if (white.size() > 1) EXPECT_NEAR(white[1], c.space_before, 0.01) << c.name;
    }
}

TEST(HeadingLevel, SizeLengthBoldAndFullStop) {
    struct Case {
        std::size_t length;
        double size;
        bool bold;
        bool full_stop;
        int level;
    };
    const Case cases[] = {
        {200, 30, false, false, 0},  {199, 17.6, false, false, 1}, {10, 13.75, false, false, 2},
        {10, 13.7, false, false, 0}, {79, 11, true, false, 2},     {79, 11, true, true, 0},
        {80, 11, true, false, 0},    {10, 10.9, true, false, 0},   {10, NAN, true, false, 0},
        {0, 11, true, false, 2},
    };
    for (const Case& c : cases) {
        ExportRun run = run_at(std::string(c.length, 'x'), 0, 100, 50, c.size);
        if (c.full_stop) run.text.back() = '.';
        run.bold = c.bold;
        EXPECT_EQ(heading_level(run, 11), c.level) << c.length << " " << c.size;
    }
}

TEST(BodyFontSize, MostTextToHalfAPoint) {
    EXPECT_EQ(body_font_size({}), 11);
    EXPECT_EQ(body_font_size(std::vector<ExportPage>{letter_page()}), 11);
    const std::vector<ExportPage> one = {letter_page({run_at("x", 0, 100, 10, 12.3)})};
    EXPECT_EQ(body_font_size(one), 12.5);
    // Equal totals: the size seen later wins.
    const std::vector<ExportPage> tie = {
        letter_page({run_at("ab", 0, 100, 10, 10), run_at("cd", 0, 80, 10, 12)})};
    EXPECT_EQ(body_font_size(tie), 12);
    const std::vector<ExportPage> across = {
        letter_page({run_at("abc", 0, 100, 10, 10)}),
        letter_page({run_at("de", 0, 100, 10, 12), run_at("f", 0, 80, 10, NAN)})};
    EXPECT_EQ(body_font_size(across), 10);
}

TEST(XmlEscape, EntitiesAndCharactersXmlCannotCarry) {
    EXPECT_EQ(xml_escape("a<b & \"c\" 'd' > e"), "a&lt;b &amp; &quot;c&quot; 'd' &gt; e");
    EXPECT_EQ(xml_escape(std::string("x\fy\0z\t\n\r", 8)), "xyz\t\n\r");
    EXPECT_EQ(xml_escape("\x7F\xC2\x85\xEF\xBF\xBE\xEF\xBF\xBF\xE2\x82\xAC"),
              "\xC2\x85\xE2\x82\xAC");
    EXPECT_EQ(xml_escape("bad \xFF byte"), "bad \xEF\xBF\xBD byte");
}

TEST(HexColor, ChannelsRoundedAndClamped) {
    EXPECT_EQ(hex_color({1, 0.5, 0}), "FF8000");
    EXPECT_EQ(hex_color({0, 0, 0}), std::nullopt);
    EXPECT_EQ(hex_color({NAN, 0, 0}), std::nullopt);
    EXPECT_EQ(hex_color({2, -1, 0}), "FF0000");
    EXPECT_EQ(hex_color({INFINITY, 0, 1.0 / 255}), "000001");
}

TEST(RoundSaturating, HalvesAwayNanZeroEndsHeld) {
    EXPECT_EQ(round_saturating(2.5), 3);
    EXPECT_EQ(round_saturating(-2.5), -3);
    EXPECT_EQ(round_saturating(NAN), 0);
    EXPECT_EQ(round_saturating(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(round_saturating(-INFINITY), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
}  // namespace ts::export_
