/*
 * Checks the line layout, the table grid and the drawing of answer blocks. The layout tests pass a
 * fixed measure in place of real fonts, so expected widths can be worked out by hand, and most
 * tests run through a table of cases whose name is printed on failure. The last test parses a
 * markdown answer, draws it in a headless ImGui and checks how far the items and the vertices
 * reach.
 */
#include "ui/local_ai/answer_blocks.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "local_ai/answer_markdown.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

using local_ai::AnswerBlock;
using local_ai::AnswerSpan;
using local_ai::TableBlock;
using local_ai::TextKind;

// 10 points per character in proportional text, 7 in monospace.
float fixed_measure(FontId font, std::string_view text) {
    // Counts code points and not bytes: "é" takes two bytes but measures 10, which lets the
    // multi-byte case notice a character cut in half.
    const float per_char = font.family == FontFamily::Monospace ? 7.0f : 10.0f;
    return per_char * static_cast<float>(base::code_points(text).size());
}

AnswerSpan plain(std::string text) { return {.text = std::move(text)}; }

// Joins the pieces of each line, so that a case compares the text alone, however many spans it
// came from.
std::vector<std::string> line_texts(const LaidOutText& text) {
    std::vector<std::string> lines;
    for (const LaidOutLine& line : text.lines) {
        std::string joined;
        for (const LaidOutPiece& piece : line.pieces) joined += piece.text;
        lines.push_back(joined);
    }
    return lines;
}

// One layout and the lines expected from it. Widths are in points, so at 10 points a character a
// width of 75 holds seven characters.
struct BreakCase {
    const char* name;
    std::vector<AnswerSpan> spans;
    TextKind kind;
    float width;
    std::vector<std::string> lines;
};

TEST(LayoutSpans, BreaksLinesByWidth) {
    // In "long word after a short one", "cdefgh" needs 60 points and has only 10 left beside "ab"
    // and the space. It moves to a new line first and is broken there after four characters. In
    // "word across spans", "xx", the space and "bold" would need 70 of 45, so both parts of the
    // word move down together.
    const std::vector<BreakCase> cases = {
        {"fits on one line", {plain("one two")}, TextKind::paragraph, 200.0f, {"one two"}},
        {"breaks between words",
         {plain("aaa bbb ccc")},
         TextKind::paragraph,
         75.0f,
         {"aaa bbb", "ccc"}},
        {"space at a wrap is dropped",
         {plain("aaa   bbb")},
         TextKind::paragraph,
         40.0f,
         {"aaa", "bbb"}},
        {"long word broken by characters",
         {plain("abcdefghij")},
         TextKind::paragraph,
         35.0f,
         {"abc", "def", "ghi", "j"}},
        {"long word after a short one",
         {plain("ab cdefgh")},
         TextKind::paragraph,
         40.0f,
         {"ab", "cdef", "gh"}},
        {"multi-byte characters kept whole",
         {plain("ééééé")},
         TextKind::paragraph,
         20.0f,
         {"éé", "éé", "é"}},
        {"narrower than one character", {plain("ab")}, TextKind::paragraph, 3.0f, {"a", "b"}},
        {"line feed always breaks", {plain("a\nb")}, TextKind::paragraph, 500.0f, {"a", "b"}},
        {"word across spans stays together",
         {plain("xx "), {.text = "bo", .bold = true}, plain("ld")},
         TextKind::paragraph,
         45.0f,
         {"xx", "bold"}},
        {"code block keeps its indentation",
         {plain("if x:\n    y")},
         TextKind::code_block,
         500.0f,
         {"if x:", "    y"}},
    };
    for (const BreakCase& c : cases) {
        // Default fonts, no heading level and no strong flag, so only the width and the kind
        // decide the breaks.
        const LaidOutText text =
            layout_spans({}, c.spans, c.kind, 0, false, c.width, fixed_measure);
        EXPECT_EQ(line_texts(text), c.lines) << c.name;
        for (const LaidOutLine& line : text.lines) {
            // A line of one character may be wider than allowed: at a width of 3 points each line
            // still takes a 10 point character, because the text has to move on.
            if (line.pieces.size() == 1 && base::code_points(line.pieces[0].text).size() == 1)
                continue;
            EXPECT_LE(line.width, c.width) << c.name;
        }
    }
}

// Six spans of one character with no white space between them form a single word. It must still
// come out as six pieces, each with its own style, placed edge to edge.
TEST(LayoutSpans, KeepsEachSpansStyleAndPosition) {
    const std::vector<AnswerSpan> spans = {
        {.text = "B", .bold = true},      {.text = "I", .italic = true},
        {.text = "U", .underline = true}, {.text = "S", .strikethrough = true},
        {.text = "c", .code = true},      plain("p"),
    };
    const LaidOutText text =
        layout_spans({}, spans, TextKind::paragraph, 0, false, 500.0f, fixed_measure);
    ASSERT_EQ(text.lines.size(), 1u);
    const std::vector<LaidOutPiece>& pieces = text.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_TRUE(pieces[0].strong);
    EXPECT_EQ(pieces[0].font.family, FontFamily::SemiBold);
    EXPECT_TRUE(pieces[1].italic && !pieces[1].strong);
    EXPECT_TRUE(pieces[2].underline);
    EXPECT_TRUE(pieces[3].strikethrough);
    EXPECT_TRUE(pieces[4].code_background);
    EXPECT_EQ(pieces[4].font.family, FontFamily::Monospace);
    // The plain span comes last, so a style carried over from the spans before it would show here.
    EXPECT_FALSE(pieces[5].italic || pieces[5].underline || pieces[5].strikethrough ||
                 pieces[5].code_background || pieces[5].strong);
    // Each piece must start where the one before it ended.
    float x = 0.0f;
    for (const LaidOutPiece& piece : pieces) {
        EXPECT_FLOAT_EQ(piece.x, x);
        x += piece.width;
    }
    // Five proportional characters of 10 points and one code character of 7 make 57.
    EXPECT_FLOAT_EQ(text.width, 10.0f * 5 + 7.0f);
}

// One span with the arguments that choose its look, then the font and the flags expected of the
// resulting piece.
struct FontCase {
    const char* name;
    AnswerSpan span;
    TextKind kind;
    std::uint8_t level;
    bool strong;
    FontId font;
    bool strong_piece;
    bool code_background;
};

TEST(LayoutSpans, ChoosesFontsByKindLevelAndStrong) {
    // The defaults are 13 points for body and code. The default heading font is 17 points, so a
    // layout that took its size instead of scaling the body would fail the heading cases.
    const AnswerFonts fonts;
    const std::vector<FontCase> cases = {
        {"paragraph",
         plain("w"),
         TextKind::paragraph,
         0,
         false,
         {13.0f, FontFamily::Proportional},
         false,
         false},
        {"heading 1",
         plain("w"),
         TextKind::heading,
         1,
         false,
         {13.0f * 1.55f, FontFamily::SemiBold},
         true,
         false},
        {"heading 2",
         plain("w"),
         TextKind::heading,
         2,
         false,
         {13.0f * 1.35f, FontFamily::SemiBold},
         true,
         false},
        {"heading 3",
         plain("w"),
         TextKind::heading,
         3,
         false,
         {13.0f * 1.18f, FontFamily::SemiBold},
         true,
         false},
        {"heading 4 at body size",
         plain("w"),
         TextKind::heading,
         4,
         false,
         {13.0f, FontFamily::SemiBold},
         true,
         false},
        {"header row",
         plain("w"),
         TextKind::paragraph,
         0,
         true,
         {13.0f, FontFamily::SemiBold},
         true,
         false},
        {"code in a heading keeps its size",
         {.text = "w", .code = true},
         TextKind::heading,
         1,
         false,
         fonts.monospace,
         true,
         true},
        {"code block text has no background", plain("w"), TextKind::code_block, 0, false,
         fonts.monospace, false, false},
    };
    // A single letter in 500 points cannot wrap, so there is exactly one piece to look at. The
    // code case in a heading expects 13 points and not 20.15, yet is still strong.
    for (const FontCase& c : cases) {
        const std::vector<AnswerSpan> spans = {c.span};
        const LaidOutText text =
            layout_spans(fonts, spans, c.kind, c.level, c.strong, 500.0f, fixed_measure);
        ASSERT_EQ(text.lines.size(), 1u) << c.name;
        ASSERT_EQ(text.lines[0].pieces.size(), 1u) << c.name;
        const LaidOutPiece& piece = text.lines[0].pieces[0];
        EXPECT_FLOAT_EQ(piece.font.size, c.font.size) << c.name;
        EXPECT_EQ(piece.font.family, c.font.family) << c.name;
        EXPECT_EQ(piece.strong, c.strong_piece) << c.name;
        EXPECT_EQ(piece.code_background, c.code_background) << c.name;
        // A line is as tall as its largest font, and here there is only one.
        EXPECT_FLOAT_EQ(text.height, c.font.size) << c.name;
    }
}

TableBlock table_of(std::vector<std::size_t> row_sizes) {
    TableBlock table;
    for (std::size_t size : row_sizes) {
        // Makes `size` copies of the same cell; only the number of cells matters to the tests that
        // use it.
        table.rows.emplace_back(size, local_ai::TableCell{plain("c")});
    }
    return table;
}

TEST(AnswerTableGrid, CountsColumnsUpToTheCapAndHoldsTheirWidth) {
    struct GridCase {
        const char* name;
        std::vector<std::size_t> rows;
        float width;
        AnswerTableGrid grid;
    };
    // The expected widths follow from dividing and then clamping: 1000 / 5 is 200 and stays, 200 /
    // 4 is 50 and rises to 80, 2000 / 2 is 1000 and falls to 240. For 70 cells the division uses
    // the capped count, 6400 / 64 = 100.
    const std::vector<GridCase> cases = {
        {"widest row decides", {3, 5, 2}, 1000.0f, {5, 200.0f}},
        {"no cells is one column", {}, 500.0f, {1, 240.0f}},
        {"empty rows are one column", {0, 0}, 100.0f, {1, 100.0f}},
        {"narrow area holds 80", {4}, 200.0f, {4, 80.0f}},
        {"wide area holds 240", {2}, 2000.0f, {2, 240.0f}},
        {"70 cells are cut to 64 columns", {70}, 6400.0f, {64, 100.0f}},
    };
    for (const GridCase& c : cases) {
        const AnswerTableGrid grid = answer_table_grid(table_of(c.rows), c.width);
        EXPECT_EQ(grid.columns, c.grid.columns) << c.name;
        EXPECT_FLOAT_EQ(grid.column_width, c.grid.column_width) << c.name;
    }
}

// Looks at the size of each line and also at the cells in it, since the right sizes alone would
// not show a cell skipped or repeated.
TEST(AnswerGridLines, WrapsCellsPastTheColumnCountOntoFurtherLines) {
    struct LinesCase {
        const char* name;
        std::size_t cells;
        std::size_t columns;
        std::vector<std::size_t> line_sizes;
    };
    const std::vector<LinesCase> cases = {
        {"row within the columns", 3, 5, {3}},
        {"empty row is one empty line", 0, 4, {0}},
        {"70 cells at the cap of 64", 70, kMaxAnswerTableColumns, {64, 6}},
        {"exact multiple", 128, kMaxAnswerTableColumns, {64, 64}},
        {"zero columns taken as one", 2, 0, {1, 1}},
    };
    for (const LinesCase& c : cases) {
        // Each cell holds its own index as text, which makes its place in the row visible after
        // the split.
        local_ai::TableRow row;
        for (std::size_t index = 0; index < c.cells; ++index)
            row.push_back({plain(std::to_string(index))});
        const auto lines = answer_grid_lines(row, c.columns);
        std::vector<std::size_t> sizes;
        // Runs on across the lines. Matching each cell and ending at the row's size shows that all
        // cells arrived once and in order.
        std::size_t next = 0;
        for (const auto& line : lines) {
            sizes.push_back(line.size());
            for (const local_ai::TableCell& cell : line)
                EXPECT_EQ(cell[0].text, std::to_string(next++)) << c.name;
        }
        EXPECT_EQ(sizes, c.line_sizes) << c.name;
        EXPECT_EQ(next, c.cells) << c.name;
    }
}

// The largest x of the vertices the window's draw list got from `first` on.
float rightmost_vertex(ImGuiWindow* window, int first) {
    // Starting at the window's left edge gives a sensible answer when nothing was drawn. Child
    // windows have draw lists of their own, so what is inside a table's scroll area is not
    // counted.
    float right = window->Pos.x;
    for (int index = first; index < window->DrawList->VtxBuffer.Size; ++index) {
        right = std::max(right, window->DrawList->VtxBuffer[index].pos.x);
    }
    return right;
}

// Draws a mix of block kinds, with a nested word too long for its line and a table past the column
// cap, and checks that both the reserved items and the painted vertices stay within the width.
TEST(DrawAnswerBlocks, DrawsEveryKindOfBlockWithinTheWidth) {
    const std::string markdown =
        "# Heading\n\n"
        "A paragraph with **bold**, *italic*, <u>underlined</u>, ~~struck~~ and `code` words that "
        "run on "
        "long enough to wrap inside the width we give it.\n\n"
        "3. first\n4. second\n   - nested with "
        "averyveryveryveryveryveryveryveryveryveryverylongword\n\n"
        "- [ ] open task\n- [x] done task\n\n"
        "> quoted text\n\n"
        "```\nint main() {\n    return 0;\n}\n```\n\n"
        "---\n\n"
        "| a | b | c |\n|---|---|---|\n| 1 | `2` | 3 |\n| 4 | 5 |\n";
    std::vector<AnswerBlock> blocks = local_ai::parse_answer_markdown(markdown);
    // And a row past the column cap, which continues on further grid lines.
    blocks.push_back(table_of({70}));
    // Makes sure the markdown was really split into its blocks, as the checks below would say
    // little about an answer parsed into one paragraph.
    ASSERT_GE(blocks.size(), 10u);

    testing::HeadlessImGui imgui(install_fonts(0));
    constexpr float width = 320.0f;
    for (int frame = 0; frame < 3; ++frame) {  // tables settle their widths over the first frames
        imgui.frame([&] {
            ImGui::SetNextWindowPos({0.0f, 0.0f});
            // The window is 40 points wider than the answer, so content running past the width
            // still lies inside the window and can be measured.
            ImGui::SetNextWindowSize({width + 40.0f, 650.0f});
            ImGui::Begin("answer", nullptr, ImGuiWindowFlags_NoDecoration);
            const ImVec2 start = ImGui::GetCursorScreenPos();
            // Taken before the answer is drawn, so that the window's own background, which spans
            // its full width, is left out.
            const int first_vertex = ImGui::GetWindowDrawList()->VtxBuffer.Size;
            draw_answer_blocks(blocks, width, current_answer_look(ImGui::GetCurrentContext()));
            ImGuiWindow* window = ImGui::GetCurrentWindow();
            // The cursor's maximum covers the items reserved and the vertices cover what was
            // painted; either could go too far without the other. Half a point is left for
            // rounding.
            EXPECT_LE(window->DC.CursorMaxPos.x, start.x + width + 0.5f);
            EXPECT_LE(rightmost_vertex(window, first_vertex), start.x + width + 0.5f);
            // Drawing nothing would pass both width checks, so the answer must also take up some
            // height.
            EXPECT_GT(window->DC.CursorMaxPos.y, start.y + 100.0f);
            ImGui::End();
        });
    }
    // Two tables, two scroll areas of their own.
    int table_areas = 0;
    // ImGui keeps its windows from frame to frame. Two after three frames therefore means that the
    // tables have separate ids and that each id stays the same from one frame to the next.
    for (ImGuiWindow* window : imgui.context()->Windows) {
        if (std::string_view(window->Name).find("ai-answer-table") != std::string_view::npos)
            ++table_areas;
    }
    EXPECT_EQ(table_areas, 2);
}

}  // namespace
}  // namespace ts::ui
