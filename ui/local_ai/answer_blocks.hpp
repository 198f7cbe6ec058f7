#pragma once
// The local assistant's answer blocks on screen: runs of styled text laid out
// into lines by width, and the blocks drawn in order (paragraphs, headings,
// list items, quotes, code blocks, rules and tables). Nothing drawn here can
// be clicked: an answer is only read.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "local_ai/answer_markdown.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// The text styles the answer uses: body text, the family of strong text, and
// code.
struct AnswerFonts {
    FontId body{13.0f, FontFamily::Proportional};
    FontId heading{17.0f, FontFamily::SemiBold};
    FontId monospace{13.0f, FontFamily::Monospace};
};

struct AnswerColors {
    ImU32 text = IM_COL32(20, 20, 20, 255);
    ImU32 strong_text = IM_COL32(0, 0, 0, 255);
    ImU32 code_background = IM_COL32(0, 0, 0, 20);
    ImU32 quote_bar = IM_COL32(120, 120, 120, 255);
    ImU32 rule = IM_COL32(200, 200, 200, 255);
};

struct AnswerLook {
    AnswerFonts fonts;
    AnswerColors colors;
};

// The look of the current theme: the toolkit's text styles and the palette.
AnswerLook current_answer_look(ImGuiContext* context);

// The width of a text drawn in a font; the drawing passes the toolkit's
// measure, tests a fixed one.
using MeasureAnswerText = std::function<float(FontId, std::string_view)>;

// One run of one span's text on one line.
struct LaidOutPiece {
    std::string text;
    FontId font;
    float x = 0.0f;
    float width = 0.0f;
    bool strong = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool code_background = false;
    bool operator==(const LaidOutPiece&) const = default;
};

struct LaidOutLine {
    std::vector<LaidOutPiece> pieces;
    float width = 0.0f;
    float height = 0.0f;  // the largest font size on the line
};

struct LaidOutText {
    std::vector<LaidOutLine> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// Lays out the spans of one block within wrap_width: lines break between
// words, a word wider than the whole width breaks between characters, a
// line feed always breaks. Headings of level 1 to 3 are larger (1.55, 1.35,
// 1.18 times the body size); a span is strong when bold, in a heading, or
// when `strong` is set (a table's header row). Code keeps the monospace
// size and, outside a code block, gets a background.
LaidOutText layout_spans(const AnswerFonts& fonts, std::span<const local_ai::AnswerSpan> spans,
                         local_ai::TextKind kind, std::uint8_t level, bool strong, float wrap_width,
                         const MeasureAnswerText& measure);

// ImGui tables take at most 64 columns; a row with more cells continues on
// the next grid line.
inline constexpr std::size_t kMaxAnswerTableColumns = 64;

struct AnswerTableGrid {
    std::size_t columns = 1;
    float column_width = 80.0f;
};

// The widest row's cell count (at most 64, at least 1) and the width's share
// for each column, held between 80 and 240 points.
AnswerTableGrid answer_table_grid(const local_ai::TableBlock& table, float width);

// A table row as grid lines of at most `columns` cells: a longer row
// continues on the lines after it, an empty row is one empty line.
std::vector<std::span<const local_ai::TableCell>> answer_grid_lines(const local_ai::TableRow& row,
                                                                    std::size_t columns);

// Draws the blocks in order at the cursor of the current window, within
// `width` points; tables wider than that scroll sideways in their own area.
void draw_answer_blocks(std::span<const local_ai::AnswerBlock> blocks, float width,
                        const AnswerLook& look);

}  // namespace ts::ui
