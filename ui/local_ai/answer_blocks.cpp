/*
 * Turns parsed answer blocks into ImGui drawing in two stages: spans are laid out into lines of
 * positioned pieces, then the result is reserved as an item and painted. layout_spans picks a look
 * for each span and feeds AnswerLineBuilder one character at a time; the builder gathers words,
 * measures them through the given callback and wraps them. Paragraphs, code blocks and table cells
 * share that path, and draw_answer_blocks sends each block to its drawer. Layout is redone on each
 * draw, so the width may change between frames.
 */
#include "ui/local_ai/answer_blocks.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <variant>

#include "base/utf8.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

using local_ai::AnswerBlock;
using local_ai::AnswerSpan;
using local_ai::RuleBlock;
using local_ai::TableBlock;
using local_ai::TextBlock;
using local_ai::TextKind;

// Strong and normal text get the same colour here, so strong text stands out by its font family
// alone.
AnswerLook current_answer_look(ImGuiContext* context) {
    const ToolkitStyle& style = toolkit_style(context);
    const ThemePalette palette = theme_palette(context);
    AnswerLook look;
    look.fonts = {style.text.body, style.text.heading, style.text.monospace};
    look.colors.text = to_imgui(palette.text_primary);
    look.colors.strong_text = to_imgui(palette.text_primary);
    look.colors.code_background = to_imgui(palette.subtle_bg);
    look.colors.quote_bar = to_imgui(palette.accent);
    look.colors.rule = to_imgui(palette.separator);
    return look;
}

namespace {

// Multiplies the body size. With a 13 point body, level 1 gives 20.15 points; level 0 and levels
// from 4 up stay at 13.
float answer_heading_factor(TextKind kind, std::uint8_t level) {
    if (kind != TextKind::heading) return 1.0f;
    switch (level) {
        case 1:
            return 1.55f;
        case 2:
            return 1.35f;
        case 3:
            return 1.18f;
        default:
            return 1.0f;
    }
}

// The byte length of the character starting at text[at]; damaged bytes
// count as one character each, so the text always moves on.
std::size_t answer_char_length(std::string_view text, std::size_t at) {
    std::size_t next = at;
    base::next_code_point(text, next);
    // At least 1, since both the layout loop and break_word() step by this length and would never
    // end on 0.
    return std::max<std::size_t>(next - at, 1);
}

// A part of a word taken from one span, with that span's look.
struct AnswerWordPart {
    std::size_t style = 0;  // index into the spans' looks
    std::string text;
    // Stays 0 until measure_parts() fills it; append() relies on it being set.
    float width = 0.0f;
};

// The look of one span, resolved before layout. A style number in the builder is an index into the
// list of these, which has the same order as the spans.
struct AnswerSpanLook {
    FontId font;
    bool strong = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool code_background = false;
};

// Greedy line filling: words are placed whole when they fit, the white
// space before a word is dropped at a wrapped line's start.
class AnswerLineBuilder {
  public:
    // `measure` is kept by reference, so it must outlive the builder. The result holds at least
    // one line from here on, which line() depends on.
    AnswerLineBuilder(std::vector<AnswerSpanLook> looks, float wrap_width,
                      const MeasureAnswerText& measure, bool keep_leading_space)
        : looks_(std::move(looks)),
          wrap_width_(std::max(wrap_width, 1.0f)),
          measure_(measure),
          keep_leading_space_(keep_leading_space) {
        result_.lines.emplace_back();
    }

    // Takes one whole character, in text order. Nothing is placed on a line until white space, a
    // line feed or finish() ends the word, because only then is its full width known.
    void add_char(std::size_t style, std::string_view character) {
        if (character == "\n") {
            end_word();
            // White space right before a line feed is dropped, in code blocks too.
            pending_space_.clear();
            new_line();
            // Set after new_line(), which clears it. A line begun by a line feed may keep its
            // indentation; one begun by wrapping may not.
            hard_line_start_ = true;
            return;
        }
        if (character == " " || character == "\t") {
            end_word();
            // A tab becomes four spaces wherever it stands; there are no tab stops.
            pending_space_.push_back({style, character == "\t" ? "    " : " ", 0.0f});
            return;
        }
        // A word may run over several spans: a bold "bo" followed by a plain "ld" is one word of
        // two parts, and it wraps as a whole.
        if (!word_.empty() && word_.back().style == style) {
            word_.back().text.append(character);
        } else {
            word_.push_back({style, std::string(character), 0.0f});
        }
    }

    // Places what is still held and adds up the box: the widest line, and the sum of the line
    // heights. The result is moved out, so the builder is spent afterwards.
    LaidOutText finish() {
        end_word();
        // White space at the very end of the text is kept in a code block and dropped elsewhere.
        if (keep_leading_space_) place_space();
        for (LaidOutLine& line : result_.lines) {
            // A line without pieces takes the first span's font size, so "a\n\nb" is three lines
            // tall. With no spans at all, the single line has height 0.
            if (line.height <= 0.0f) line.height = looks_.empty() ? 0.0f : looks_.front().font.size;
            result_.width = std::max(result_.width, line.width);
            result_.height += line.height;
        }
        return std::move(result_);
    }

  private:
    // Measures each part in its own span's font, stores the width in the part and returns the sum.
    float measure_parts(std::vector<AnswerWordPart>& parts) {
        float total = 0.0f;
        for (AnswerWordPart& part : parts) {
            part.width = measure_(looks_[part.style].font, part.text);
            total += part.width;
        }
        return total;
    }

    LaidOutLine& line() { return result_.lines.back(); }

    void new_line() {
        result_.lines.emplace_back();
        hard_line_start_ = false;
    }

    // Adds a measured part to the last line. It extends the piece before it when both come from
    // the same span; otherwise a new piece starts at the line's present width. Two spans with
    // equal looks still give two pieces.
    void append(const AnswerWordPart& part) {
        const AnswerSpanLook& look = looks_[part.style];
        LaidOutLine& current = line();
        if (!current.pieces.empty() && current.pieces.back().strong == look.strong &&
            current.pieces.back().font == look.font && part.style == last_style_) {
            current.pieces.back().text.append(part.text);
            current.pieces.back().width += part.width;
        } else {
            current.pieces.push_back({part.text, look.font, current.width, part.width, look.strong,
                                      look.italic, look.underline, look.strikethrough,
                                      look.code_background});
        }
        last_style_ = part.style;
        current.width += part.width;
        current.height = std::max(current.height, look.font.size);
    }

    // Decides what becomes of the white space held before a word. Between words it goes on the
    // line; at a line's start it survives only in a code block, and only on the first line or
    // after a line feed.
    void place_space() {
        if (pending_space_.empty()) return;
        const bool at_start = line().pieces.empty();
        if (!at_start || (keep_leading_space_ && hard_line_start_)) {
            measure_parts(pending_space_);
            for (const AnswerWordPart& part : pending_space_) append(part);
        }
        pending_space_.clear();
    }

    // Places the gathered word, and the white space before it, on this line or the next. At 10
    // points a character and a width of 75, "aaa bbb" takes 70 and stays; " ccc" would bring it to
    // 110, so "ccc" starts a new line and its space is dropped.
    void end_word() {
        if (word_.empty()) return;
        // This also stores the parts' widths, which append() reads below.
        const float word_width = measure_parts(word_);
        // On an empty line the held space is left out of the sum, as it is either dropped or kept
        // as indentation; no wrap could make more room there.
        const float space_width = line().pieces.empty() ? 0.0f : measure_parts(pending_space_);
        if (!line().pieces.empty() && line().width + space_width + word_width > wrap_width_) {
            new_line();
            pending_space_.clear();
        }
        place_space();
        hard_line_start_ = false;
        // Tested again because kept indentation may have filled part of the line. A code word that
        // no longer fits beside its indentation is broken, even if it would fit on a line of its
        // own.
        if (line().width + word_width <= wrap_width_) {
            for (const AnswerWordPart& part : word_) append(part);
        } else {
            break_word();
        }
        word_.clear();
    }

    // A word wider than the line: as many characters as fit on each line,
    // at least one so that the text always moves on.
    void break_word() {
        for (const AnswerWordPart& part : word_) {
            std::size_t at = 0;
            while (at < part.text.size()) {
                std::size_t end = at;
                float fitted = 0.0f;
                while (end < part.text.size()) {
                    const std::size_t next = end + answer_char_length(part.text, end);
                    // The whole run from `at` is measured again with each character added, so
                    // `fitted` is the measure of exactly the text that append() gets, not a sum of
                    // single characters.
                    const float width = measure_(looks_[part.style].font,
                                                 std::string_view(part.text).substr(at, next - at));
                    // The first character on an empty line is taken without a width test. That is
                    // what ends the loop when the width is smaller than one character.
                    if (end > at || !line().pieces.empty()) {
                        if (line().width + width > wrap_width_) break;
                    }
                    end = next;
                    fitted = width;
                }
                if (end == at) {  // nothing fits after what the line holds
                    // The line is empty now, so the next pass takes at least one character.
                    new_line();
                    continue;
                }
                append({part.style, part.text.substr(at, end - at), fitted});
                at = end;
                // No new line after the part's last character: the word's next part, or the next
                // word, goes on beside it. At 10 points a character and a width of 35,
                // "abcdefghij" gives "abc", "def", "ghi" and "j".
                if (at < part.text.size()) new_line();
            }
        }
    }

    std::vector<AnswerSpanLook> looks_;
    float wrap_width_;
    const MeasureAnswerText& measure_;
    bool keep_leading_space_;
    // True on the first line and after a line feed, until a word is placed or the line wraps.
    bool hard_line_start_ = true;
    // The span of the piece added last; it starts at a value that no span index reaches.
    std::size_t last_style_ = static_cast<std::size_t>(-1);
    // Characters since the last white space, not yet on any line.
    std::vector<AnswerWordPart> word_;
    std::vector<AnswerWordPart> pending_space_;
    LaidOutText result_;
};

}  // namespace

// Builds one look per span, then feeds the text through the builder. The span's index is passed as
// the style, so the looks must keep the order of the spans. Text is cut by whole characters, so a
// multi-byte character never ends up on two lines.
LaidOutText layout_spans(const AnswerFonts& fonts, std::span<const AnswerSpan> spans, TextKind kind,
                         std::uint8_t level, bool strong, float wrap_width,
                         const MeasureAnswerText& measure) {
    const float factor = answer_heading_factor(kind, level);
    std::vector<AnswerSpanLook> looks;
    looks.reserve(spans.size());
    for (const AnswerSpan& span : spans) {
        AnswerSpanLook look;
        look.strong = span.bold || kind == TextKind::heading || strong;
        const bool code = span.code || kind == TextKind::code_block;
        // Code ignores the heading factor. It can still be marked strong, which then affects its
        // colour but not its font.
        if (code) {
            look.font = fonts.monospace;
        } else {
            // The heading font lends only its family; its own size is not used. A level 2 heading
            // over a 13 point body gets 17.55 points.
            look.font = {fonts.body.size * factor,
                         look.strong ? fonts.heading.family : fonts.body.family};
        }
        look.italic = span.italic;
        look.underline = span.underline;
        look.strikethrough = span.strikethrough;
        // Text in a code block gets no background of its own, since the block paints one box
        // behind all of it.
        look.code_background = code && kind != TextKind::code_block;
        looks.push_back(look);
    }
    // White space at line starts matters only in code blocks, where it is the indentation.
    AnswerLineBuilder builder(std::move(looks), wrap_width, measure, kind == TextKind::code_block);
    for (std::size_t index = 0; index < spans.size(); ++index) {
        const std::string& text = spans[index].text;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = answer_char_length(text, at);
            builder.add_char(index, std::string_view(text).substr(at, length));
            at += length;
        }
    }
    return builder.finish();
}

// Shares the width evenly, then clamps. Three columns in 480 points get 160 each; five in 320
// would get 64 and are held at 80, so the grid becomes 400 wide and has to scroll.
AnswerTableGrid answer_table_grid(const TableBlock& table, float width) {
    std::size_t widest = 0;
    for (const local_ai::TableRow& row : table.rows) widest = std::max(widest, row.size());
    AnswerTableGrid grid;
    // The lower bound covers a table with no rows or only empty ones, and keeps the division below
    // from dividing by zero.
    grid.columns = std::clamp<std::size_t>(widest, 1, kMaxAnswerTableColumns);
    grid.column_width = std::clamp(width / static_cast<float>(grid.columns), 80.0f, 240.0f);
    return grid;
}

// The spans point into `row`, which must outlive them. With 64 columns, 70 cells give a line of 64
// and one of 6.
std::vector<std::span<const local_ai::TableCell>> answer_grid_lines(const local_ai::TableRow& row,
                                                                    std::size_t columns) {
    // With 0 columns the loop below would take no cells and never end.
    columns = std::max<std::size_t>(columns, 1);
    const std::span<const local_ai::TableCell> cells(row);
    std::vector<std::span<const local_ai::TableCell>> lines;
    std::size_t at = 0;
    // Runs at least once, which is what gives an empty row its one empty line.
    do {
        const std::size_t count = std::min(columns, cells.size() - at);
        lines.push_back(cells.subspan(at, count));
        at += count;
    } while (at < cells.size());
    return lines;
}

namespace {

constexpr float kAnswerIndentStep = 16.0f;
// Holds the indent to 512 points, however deep the nesting claims to be.
constexpr std::uint64_t kAnswerMaxIndentLevels = 32;

float answer_toolkit_measure(FontId font, std::string_view text) { return text_size(font, text).x; }

// Draws laid-out text with its top left at `origin`.
void paint_answer_laid_out_text(ImDrawList* list, const LaidOutText& text, ImVec2 origin,
                                const AnswerLook& look) {
    float y = origin.y;
    for (const LaidOutLine& line : text.lines) {
        for (const LaidOutPiece& piece : line.pieces) {
            // Pieces of a line share its baseline.
            const ImVec2 at{origin.x + piece.x, y + line.height - piece.font.size};
            const ImVec2 end{at.x + piece.width, at.y + piece.font.size};
            // Painted before the text so that it lies beneath it.
            if (piece.code_background) {
                list->AddRectFilled(at, end, look.colors.code_background, 2.0f);
            }
            const ImU32 colour = piece.strong ? look.colors.strong_text : look.colors.text;
            // Taken after the background and before the text, so that slanting moves this piece's
            // glyphs and nothing drawn earlier. The underline and the strike are added after the
            // slant and stay straight.
            const int first_vertex = list->VtxBuffer.Size;
            draw_text(list, piece.font, at, colour, piece.text);
            if (piece.italic) slant_as_italic(list, first_vertex, end.y);
            if (piece.underline) {
                list->AddLine({at.x, end.y - 1.0f}, {end.x, end.y - 1.0f}, colour, 1.0f);
            }
            if (piece.strikethrough) {
                const float middle = at.y + piece.font.size * 0.55f;
                list->AddLine({at.x, middle}, {end.x, middle}, colour, 1.0f);
            }
        }
        y += line.height;
    }
}

// Reserves the laid-out text's box at the cursor and paints it there.
void answer_text_item(const LaidOutText& text, const AnswerLook& look) {
    // Read before Dummy(), which moves the cursor on.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy({text.width, text.height});
    paint_answer_laid_out_text(ImGui::GetWindowDrawList(), text, origin, look);
}

// The row of a text block: indent, quote bar, list marker, then the text in
// what remains of the width.
void draw_answer_text_row(const TextBlock& block, float width, const AnswerLook& look) {
    const float start_x = ImGui::GetCursorPosX();
    const float indent =
        static_cast<float>(std::min(block.indent, kAnswerMaxIndentLevels)) * kAnswerIndentStep;
    // The width taken up to the left of the text, gaps included; it grows with each marker drawn.
    float used = indent;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    if (indent > 0.0f) {
        // An item without height followed by SameLine() with no spacing moves the cursor right by
        // exactly the indent.
        ImGui::Dummy({indent, 0.0f});
        ImGui::SameLine(0.0f, 0.0f);
    }
    if (block.quote) {
        static constexpr std::string_view bar = "\xE2\x94\x82";  // │
        const ImVec2 size = text_size(look.fonts.body, bar);
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        ImGui::Dummy(size);
        draw_text(ImGui::GetWindowDrawList(), look.fonts.body, origin, look.colors.quote_bar, bar);
        ImGui::SameLine(0.0f, gap);
        used += size.x + gap;
    }
    if (!block.prefix.empty()) {
        const ImVec2 size = text_size(look.fonts.body, block.prefix);
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        ImGui::Dummy(size);
        draw_text(ImGui::GetWindowDrawList(), look.fonts.body, origin, look.colors.text,
                  block.prefix);
        ImGui::SameLine(0.0f, gap);
        used += size.x + gap;
    }
    // The text needs at least 64 points beside the markers. In a width of 100, two indent levels
    // leave 68 and the text stays beside them; three leave 52, so it moves below and gets the full
    // 100.
    float remaining = width - used;
    if (remaining < kAnswerIndentStep * 4.0f) {
        // Too narrow beside the markers: the text goes under them.
        ImGui::NewLine();
        // Back to where the row began, so that text placed under the markers loses the indent too.
        ImGui::SetCursorPosX(start_x);
        remaining = width;
    }
    const LaidOutText text = layout_spans(look.fonts, block.spans, block.kind, block.level, false,
                                          remaining, answer_toolkit_measure);
    answer_text_item(text, look);
}

// The box must lie under the text, but its height is known only once the text is laid out. So the
// text goes to channel 1 first, the box to channel 0 afterwards, and the merge puts channel 0
// beneath.
void draw_answer_code_block(const TextBlock& block, float width, const AnswerLook& look) {
    constexpr float margin = 8.0f;
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Must be matched by ChannelsMerge() below, with no other split of this draw list in between.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos({top_left.x + margin, top_left.y + margin});
    // The group makes the row one item, whose lower edge gives the height of the box.
    ImGui::BeginGroup();
    draw_answer_text_row(block, std::max(width - 2.0f * margin, 1.0f), look);
    ImGui::EndGroup();
    const ImVec2 inner_end = ImGui::GetItemRectMax();
    list->ChannelsSetCurrent(0);
    const ImVec2 bottom_right{top_left.x + width, inner_end.y + margin};
    list->AddRectFilled(top_left, bottom_right, look.colors.code_background, 6.0f);
    list->ChannelsMerge();
    // The cursor goes back to the corner, and a single item claims the whole box, so the next
    // block starts below the bottom margin and not right under the text.
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy({width, bottom_right.y - top_left.y});
}

// Lays out all cells, adds up the height and only then opens the scroll area, because the child
// window needs its size when it begins. `position` is the block's index and tells this table's ids
// from those of other tables.
void draw_answer_table(const TableBlock& table, std::size_t position, float width,
                       const AnswerLook& look) {
    const AnswerTableGrid grid = answer_table_grid(table, width);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The column's width less the padding on both sides, so that text and padding together fill
    // the column.
    const float text_width = std::max(grid.column_width - 2.0f * style.CellPadding.x, 1.0f);

    // Laid out first: the scroll area's height is the grid's.
    struct GridLine {
        std::vector<LaidOutText> cells;
        float height = 0.0f;
    };
    std::vector<GridLine> lines;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        for (const std::span<const local_ai::TableCell> cells :
             answer_grid_lines(table.rows[row], grid.columns)) {
            GridLine line;
            for (const local_ai::TableCell& cell : cells) {
                // Only the first row is a header. If it has more cells than columns, the grid
                // lines it continues on are strong as well.
                line.cells.push_back(layout_spans(look.fonts, cell, TextKind::paragraph, 0,
                                                  row == 0, text_width, answer_toolkit_measure));
                line.height = std::max(line.height, line.cells.back().height);
            }
            // An empty cell lays out to height 0, so a line of empty cells, or of none, still gets
            // the height of body text.
            line.height = std::max(line.height, look.fonts.body.size);
            lines.push_back(std::move(line));
        }
    }
    const float grid_width = static_cast<float>(grid.columns) * grid.column_width;
    float height = 0.0f;
    for (const GridLine& line : lines) height += line.height + 2.0f * style.CellPadding.y;
    // The horizontal bar takes its room from the child's height. Without this, a grid wider than
    // the area would have its last line partly covered.
    if (grid_width > width) height += style.ScrollbarSize;
    height += 2.0f;  // the grid's outer border

    // The child and the grid have the same names in each table, so without this id two tables in
    // one answer would share a window.
    ImGui::PushID(static_cast<int>(position));
    // With NoScrollWithMouse the wheel passes to the window around the table, so reading on past a
    // table is not held up by it.
    if (ImGui::BeginChild(
            "ai-answer-table", {width, height}, false,
            ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuter |
                                      ImGuiTableFlags_SizingFixedFit |
                                      ImGuiTableFlags_NoHostExtendX;
        // ImGui accepts at most 64 columns, which the grid's cap guarantees.
        if (ImGui::BeginTable("ai-answer-grid", static_cast<int>(grid.columns), flags)) {
            for (std::size_t column = 0; column < grid.columns; ++column) {
                ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, text_width);
            }
            for (const GridLine& line : lines) {
                ImGui::TableNextRow(ImGuiTableRowFlags_None, line.height);
                // A line with fewer cells than columns leaves the rest of its row blank.
                for (const LaidOutText& cell : line.cells) {
                    ImGui::TableNextColumn();
                    answer_text_item(cell, look);
                }
            }
            ImGui::EndTable();
        }
    }
    // Needed even when BeginChild() returned false, unlike EndTable(), which belongs only to a
    // table that was begun.
    ImGui::EndChild();
    ImGui::PopID();
}

}  // namespace

// Goes through the blocks in order and adds the spacing after text and tables. A table's id comes
// from its place in `blocks`, so its scroll state follows that place and not its content.
void draw_answer_blocks(std::span<const AnswerBlock> blocks, float width, const AnswerLook& look) {
    width = std::max(width, 1.0f);
    for (std::size_t position = 0; position < blocks.size(); ++position) {
        const AnswerBlock& block = blocks[position];
        if (const auto* text = std::get_if<TextBlock>(&block)) {
            if (text->kind == TextKind::code_block) {
                draw_answer_code_block(*text, width, look);
            } else {
                if (text->kind == TextKind::heading) ImGui::Dummy({0.0f, 5.0f});
                draw_answer_text_row(*text, width, look);
            }
            ImGui::Dummy({0.0f, 4.0f});
        } else if (std::holds_alternative<RuleBlock>(block)) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy({width, 1.0f});
            ImGui::GetWindowDrawList()->AddLine(at, {at.x + width, at.y}, look.colors.rule, 1.0f);
        } else if (const auto* table = std::get_if<TableBlock>(&block)) {
            draw_answer_table(*table, position, width, look);
            ImGui::Dummy({0.0f, 6.0f});
        }
    }
}

}  // namespace ts::ui
