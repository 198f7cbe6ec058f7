#pragma once
// The reading-order model the export writers share: tables found among the
// runs of a page, heading levels against the body size, and one flow of
// paragraphs, tables, pictures and page breaks.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/export_model.hpp"

namespace ts::export_ {

// Runs whose left edges lie this close (points) share a column.
inline constexpr double kColumnTolerance = 4;
// Lines of prose hold at least this many words; cells of a table fewer, on
// average.
inline constexpr std::size_t kProseWords = 4;

// The two runs overlap vertically by more than half the smaller height.
bool share_line(const ExportRun& a, const ExportRun& b);

// Words parted by spaces, tabs and line ends.
std::size_t word_count(std::string_view text);

struct LayoutCell {
    std::string text;  // trimmed; a second run in the cell follows after one space
    double font_size = 11;
    RgbColor color;
    bool bold = false;
    bool italic = false;
    std::size_t span = 1;  // grid columns covered
};

struct LayoutRow {
    std::vector<LayoutCell> cells;  // in column order
};

struct LayoutTable {
    std::vector<double> columns;  // left x of each column, ascending, 2 to 63 of them
    std::vector<LayoutRow> rows;  // top to bottom, at least 3 with their lone title rows
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::size_t first_run = 0;  // the first of its runs in the page's reading order
};

struct PageTables {
    std::vector<LayoutTable> tables;  // from the top of the page down
    std::vector<bool> in_table;       // per run: its text went into a cell
};

// The left-edge clusters of a page's runs: their x values ascending, and for
// each run the cluster it is a member of.
struct ColumnAnchors {
    std::vector<double> x;
    std::vector<std::optional<std::size_t>> member_of;
};

// One row of runs on a line: the run indices, each with the anchor its left
// edge lies at, in the order they joined.
struct RowEntry {
    std::size_t anchor = 0;
    std::size_t run = 0;
};
using TableRowEntries = std::vector<RowEntry>;

// A stretch of a paragraph's text in one style.
struct TextPiece {
    std::string text;
    double font_size = 11;
    RgbColor color;
    bool bold = false;
    bool italic = false;
};

namespace layout_block {
struct Paragraph {
    // Its lines joined: one space between two, none where a word broken by
    // a hyphen goes on; a piece per change of colour.
    std::vector<TextPiece> pieces;
    int heading_level = 0;    // 0 body text, 1 or 2 a heading
    double space_before = 0;  // points of white above it past its line spacing
    double line_pitch = 0;    // points from a line to the next; 0 for one line
};
struct Table {
    LayoutTable table;
};
struct Image {
    const ExportImage* image = nullptr;
};
struct PageBreak {};
}  // namespace layout_block

// Paragraphs and images point into the caller's pages.
using LayoutBlock = std::variant<layout_block::Paragraph, layout_block::Table, layout_block::Image,
                                 layout_block::PageBreak>;

// The size, to half a point, that carries the most text; 11 without runs.
double body_font_size(std::span<const ExportPage> pages);

// Tables where cells line up in columns and on lines across at least three
// rows; never where the gutter between text columns runs on above or below
// (lines beside it that make no row, none across), nor where every column
// holds prose: text columns read down, not across.
PageTables detect_tables(std::span<const ExportRun> runs);

// The left edges of the runs that can sit in a table (text that is not
// blank, in a box no taller than five times its size), clustered: each next
// edge within 4 points of a cluster's running mean joins it. Clusters of
// one run are dropped.
ColumnAnchors column_anchors(std::span<const ExportRun> runs);

// The anchors' x of the rows' anchor-member runs, sorted, each kept only
// more than kColumnTolerance from the last kept one.
std::vector<double> column_positions(const ColumnAnchors& anchors,
                                     std::span<const TableRowEntries> rows);

// 0 body text, 1 or 2 a heading, for a run against the body size.
int heading_level(const ExportRun& run, double body);

// The page's runs in reading order (indices): the text layer's lines
// grouped back into its blocks, the blocks read column by column, each
// column to its end before the next, and bands across the page from the top
// down. Runs without a finite box come last, in their order. Each run in
// order names its text column, counted from 1 (0: in none).
struct ReadingOrder {
    std::vector<std::size_t> runs;
    std::vector<std::size_t> column;
    std::size_t columns = 0;
};
ReadingOrder reading_order(std::span<const ExportRun> runs);

// What the lines of a paragraph are measured against: where the lines of
// its column start and end at the furthest, and the usual distance from one
// line to the next on its page, in sizes of the line.
struct ParagraphBounds {
    double left = 0;
    double right = 0;
    double pitch = 1.5;
};

// Whether `next` goes on with the paragraph of `lines` (one text column's,
// in reading order): it follows at the line distance the page or the
// paragraph keeps, in one size and style, the last line's room at its end
// too small for the next one's first word, and no indent starting a new
// paragraph (a first line set in, or lines centred on one another, go on).
// Lines of right-to-left text are measured from the right.
bool continues_paragraph(std::span<const ExportRun* const> lines, const ExportRun& next,
                         const ParagraphBounds& bounds);

// Whether the first line of a text column, `next`, goes on with the
// paragraph whose `last` line ends the column before: in one size and
// style, the last line leaving no room for the next one's first word, and
// the next line not set in from its column's left edge.
bool continues_in_next_column(const ExportRun& last, const ExportRun& next, double last_right,
                              double next_left);

// The usual distance between the lower edges of two lines that follow one
// another in one column in one size, in sizes: the median over the page;
// 1.5 without any.
double usual_line_pitch(std::span<const ExportRun> ordered, std::span<const std::size_t> column,
                        const std::vector<bool>& in_table);

// The bytes of the hyphen that ends `line` where it breaks a word that
// `next` goes on with (a letter before it, a small letter after): the
// hyphen goes and the two join without a space. 0 when it does not.
std::size_t broken_word_hyphen(std::string_view line, std::string_view next);

// One paragraph of the lines: its pieces, and the median distance of one
// line's lower edge to the next one's.
layout_block::Paragraph paragraph_of(std::span<const ExportRun* const> lines, int heading_level);

// Each page's paragraphs in reading order, each made of the lines that
// continue it, with the white above it; each table where its first run
// comes, each picture before the first run below its top in its column;
// page breaks between pages.
std::vector<LayoutBlock> layout_pages(std::span<const ExportPage> pages);

}  // namespace ts::export_
