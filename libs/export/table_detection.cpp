// Tables among the runs of one page: left edges that recur down the page
// make columns, lines whose runs sit on two or more columns make rows, and
// stretches of such rows make tables.
#include <algorithm>
#include <cmath>
#include <compare>
#include <numeric>

#include "base/white_space.hpp"
#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

// Looked at, at most, when asking whether a run continues another on its line.
constexpr std::size_t kJoinLookLimit = 64;
constexpr std::size_t kMaxColumns = 63;
// A table's cells line up across at least this many rows, besides a title or
// footer row: fewer line up by chance.
constexpr std::size_t kMinTableRows = 3;
// Rows further apart than this many row heights belong to no one table.
constexpr double kRowGapHeights = 3;
// Lines of a text column reach this far across their column (the gutter
// takes the rest); cells of a table leave more white space.
constexpr double kTextColumnFill = 0.8;
// Lines of a justified column end within this many points of each other,
// hold this many words each on average and differ in length by this many
// characters at least: the spaces between words stretch to fill the line.
// Cells of one width (figures with their unit) are as long as each other.
constexpr double kJustifiedEdge = 1.5;
constexpr std::size_t kJustifiedWords = 2;
constexpr std::size_t kJustifiedLengths = 2;
// How far, in line heights, a column gutter is followed above and below.
constexpr double kGutterLines = 4;
// Runs looked at, at most, in one band above or below a table.
constexpr std::size_t kBandLookLimit = 4096;

bool total_less(double a, double b) { return std::strong_order(a, b) < 0; }

double height_of(const ExportRun& r) { return r.y1 - r.y0; }

bool is_candidate(const ExportRun& r) {
    return !base::trim_white_space(r.text).empty() && 5 * r.font_size >= height_of(r);
}

std::vector<bool> candidates_of(std::span<const ExportRun> runs) {
    std::vector<bool> candidate(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) candidate[i] = is_candidate(runs[i]);
    return candidate;
}

ColumnAnchors find_anchors(std::span<const ExportRun> runs, const std::vector<bool>& candidate) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (candidate[i]) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return total_less(runs[a].x0, runs[b].x0);
    });
    struct Cluster {
        double x = 0;
        std::vector<std::size_t> members;
    };
    std::vector<Cluster> clusters;
    for (const std::size_t i : order) {
        const double x0 = runs[i].x0;
        if (!clusters.empty() && std::fabs(x0 - clusters.back().x) <= kColumnTolerance) {
            Cluster& c = clusters.back();
            const auto count = static_cast<double>(c.members.size());
            c.x = (x0 + c.x * count) / (count + 1);
            c.members.push_back(i);
        } else {
            clusters.push_back({x0, {i}});
        }
    }
    ColumnAnchors anchors;
    anchors.member_of.assign(runs.size(), std::nullopt);
    for (const Cluster& c : clusters) {
        if (c.members.size() < 2) continue;
        for (const std::size_t i : c.members) anchors.member_of[i] = anchors.x.size();
        anchors.x.push_back(c.x);
    }
    return anchors;
}

// The anchor a left edge lies at: the first whose x is at least x0 - 4,
// when it lies within 4 of x0.
std::optional<std::size_t> anchor_at(const std::vector<double>& xs, double x0) {
    const auto it = std::lower_bound(xs.begin(), xs.end(), x0 - kColumnTolerance);
    if (it == xs.end() || !(std::fabs(*it - x0) <= kColumnTolerance)) return std::nullopt;
    return static_cast<std::size_t>(it - xs.begin());
}

std::vector<TableRowEntries> find_rows(std::span<const ExportRun> runs,
                                       const std::vector<bool>& candidate,
                                       const ColumnAnchors& anchors) {
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto by_top = std::strong_order(runs[b].y1, runs[a].y1);
        if (by_top != 0) return by_top < 0;
        return total_less(runs[a].x0, runs[b].x0);
    });
    std::vector<TableRowEntries> rows;
    for (const std::size_t i : order) {
        if (!candidate[i]) continue;
        const std::optional<std::size_t> anchor = anchor_at(anchors.x, runs[i].x0);
        if (!anchor) continue;
        if (rows.empty() || !share_line(runs[rows.back().front().run], runs[i]))
            rows.emplace_back();
        rows.back().push_back({*anchor, i});
    }
    return rows;
}

// Runs that begin where another run on their line ends: the pieces of one
// line in several fonts, which do not make columns of their own.
std::vector<bool> find_joined(std::span<const ExportRun> runs) {
    std::vector<std::size_t> by_end;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!std::isnan(runs[i].x1)) by_end.push_back(i);
    std::stable_sort(by_end.begin(), by_end.end(), [&](std::size_t a, std::size_t b) {
        return total_less(runs[a].x1, runs[b].x1);
    });
    std::vector<bool> joined(runs.size(), false);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ExportRun& run = runs[r];
        const double low = run.x0 - run.font_size / 2;
        const double high = run.x0 + 1;
        auto it = std::lower_bound(by_end.begin(), by_end.end(), low,
                                   [&](std::size_t i, double v) { return runs[i].x1 < v; });
        for (std::size_t looked = 0; it != by_end.end() && looked < kJoinLookLimit;
             ++it, ++looked) {
            const ExportRun& other = runs[*it];
            if (!(other.x1 <= high)) break;
            if (*it != r && share_line(other, run)) {
                joined[r] = true;
                break;
            }
        }
    }
    return joined;
}

bool qualifies(std::span<const ExportRun> runs, const std::vector<bool>& joined,
               const TableRowEntries& row) {
    std::vector<RowEntry> own;
    for (const RowEntry& e : row)
        if (!joined[e.run]) own.push_back(e);
    std::vector<std::size_t> anchors;
    for (const RowEntry& e : own) anchors.push_back(e.anchor);
    std::sort(anchors.begin(), anchors.end());
    if (std::unique(anchors.begin(), anchors.end()) - anchors.begin() < 2) return false;
    std::stable_sort(own.begin(), own.end(), [&](const RowEntry& a, const RowEntry& b) {
        return total_less(runs[a.run].x0, runs[b.run].x0);
    });
    for (std::size_t k = 1; k < own.size(); ++k) {
        if (!(runs[own[k].run].x0 >= runs[own[k - 1].run].x1 - kColumnTolerance)) return false;
    }
    // A line of prose in every column: text columns side by side.
    return !std::ranges::all_of(
        own, [&](const RowEntry& e) { return word_count(runs[e.run].text) >= kProseWords; });
}

// Whether the second row follows the first as the next row of one table:
// its top no further below than a few of the rows' heights. A wider gap
// parts two tables, or a table from the lines above it.
bool rows_follow(std::span<const ExportRun> runs, const TableRowEntries& upper,
                 const TableRowEntries& lower) {
    const ExportRun& a = runs[upper.front().run];
    const ExportRun& b = runs[lower.front().run];
    return a.y1 - b.y1 <= kRowGapHeights * std::max(height_of(a), height_of(b));
}

std::vector<double> merge_positions(std::vector<double> xs) {
    std::stable_sort(xs.begin(), xs.end(), total_less);
    std::vector<double> kept;
    for (const double x : xs) {
        if (kept.empty() || x - kept.back() > kColumnTolerance) kept.push_back(x);
    }
    return kept;
}

// Later columns whose position lies strictly inside the run, 4 points in
// from either end.
std::size_t columns_spanned(const std::vector<double>& columns, std::size_t first,
                            const ExportRun& run) {
    std::size_t span = 1;
    for (std::size_t j = first + 1; j < columns.size(); ++j) {
        if (columns[j] > run.x0 + kColumnTolerance && columns[j] < run.x1 - kColumnTolerance)
            ++span;
    }
    return span;
}

// A lone run above or below a stretch of rows that starts at one of its
// columns and reaches across a column boundary: a title, header or footer row.
bool spans_a_boundary(const std::vector<double>& positions, const ExportRun& run) {
    const bool starts_at_column = std::any_of(positions.begin(), positions.end(), [&](double p) {
        return std::fabs(run.x0 - p) <= kColumnTolerance;
    });
    const bool crosses = std::any_of(positions.begin(), positions.end(), [&](double p) {
        return p > run.x0 + kColumnTolerance && p < run.x1 - kColumnTolerance;
    });
    return starts_at_column && crosses;
}

LayoutCell cell_of(const ExportRun& run, std::size_t span) {
    LayoutCell cell;
    cell.text = std::string(base::trim_white_space(run.text));
    cell.font_size = run.font_size;
    cell.color = run.color;
    cell.bold = run.bold;
    cell.italic = run.italic;
    cell.span = span;
    return cell;
}

LayoutRow row_cells(std::span<const ExportRun> runs, const std::vector<double>& columns,
                    const TableRowEntries& entries, std::vector<std::size_t>& placed) {
    std::vector<std::optional<LayoutCell>> slots(columns.size());
    for (const RowEntry& e : entries) {
        const ExportRun& run = runs[e.run];
        const auto column = std::find_if(columns.begin(), columns.end(), [&](double p) {
            return std::fabs(p - run.x0) <= kColumnTolerance;
        });
        if (column == columns.end()) continue;
        const auto c = static_cast<std::size_t>(column - columns.begin());
        if (!slots[c]) {
            slots[c] = cell_of(run, columns_spanned(columns, c, run));
        } else {
            slots[c]->text += ' ';
            slots[c]->text += base::trim_white_space(run.text);
        }
        placed.push_back(e.run);
    }
    LayoutRow row;
    for (std::size_t c = 0; c < columns.size();) {
        if (!slots[c]) {
            row.cells.emplace_back();
            ++c;
            continue;
        }
        LayoutCell cell = std::move(*slots[c]);
        cell.span = std::max<std::size_t>(1, std::min(cell.span, columns.size() - c));
        c += cell.span;
        row.cells.push_back(std::move(cell));
    }
    const auto has_span = [&] {
        return std::any_of(row.cells.begin(), row.cells.end(),
                           [](const LayoutCell& cell) { return cell.span > 1; });
    };
    while (!row.cells.empty() && row.cells.back().text.empty() && has_span()) row.cells.pop_back();
    return row;
}

// How a candidate's columns read: per column, how far its runs reach
// across it (the median share of the way to the next column, to the
// table's right edge for the last) and how many words its cells hold on
// average. Lines of a text column reach across and hold prose; cells of a
// table leave white space or hold a few words.
struct ColumnText {
    std::vector<double> fill;
    std::vector<double> words;
    // Lines of words of other lengths that all end at one edge: a justified
    // text column.
    std::vector<bool> justified;
};

ColumnText column_text(std::span<const ExportRun> runs, const LayoutTable& table,
                       std::span<const std::size_t> placed) {
    const std::vector<double>& columns = table.columns;
    std::vector<std::vector<double>> reach(columns.size());
    std::vector<std::vector<const ExportRun*>> members(columns.size());
    for (const std::size_t i : placed) {
        const ExportRun& run = runs[i];
        const auto c = static_cast<std::size_t>(
            std::upper_bound(columns.begin(), columns.end(), run.x0 + kColumnTolerance) -
            columns.begin());
        if (c == 0) continue;
        members[c - 1].push_back(&run);
        const double left = columns[c - 1];
        const double right = c < columns.size() ? columns[c] : table.x1;
        if (right > left) reach[c - 1].push_back((run.x1 - left) / (right - left));
    }
    ColumnText out;
    for (std::vector<double>& r : reach) {
        if (r.empty()) {
            out.fill.push_back(0);
            continue;
        }
        std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end(), total_less);
        out.fill.push_back(r[r.size() / 2]);
    }
    std::vector<std::size_t> words(columns.size()), cells(columns.size());
    for (const LayoutRow& row : table.rows) {
        std::size_t c = 0;
        for (const LayoutCell& cell : row.cells) {
            if (c < words.size() && !cell.text.empty()) {
                words[c] += word_count(cell.text);
                ++cells[c];
            }
            c += cell.span;
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        out.words.push_back(cells[c] ? static_cast<double>(words[c]) / cells[c] : 0);
    for (const std::vector<const ExportRun*>& lines : members) {
        double low = INFINITY, high = -INFINITY;
        std::size_t line_words = 0, shortest = SIZE_MAX, longest = 0;
        for (const ExportRun* line : lines) {
            low = std::fmin(low, line->x1);
            high = std::fmax(high, line->x1);
            line_words += word_count(line->text);
            shortest = std::min(shortest, line->text.size());
            longest = std::max(longest, line->text.size());
        }
        out.justified.push_back(lines.size() >= 2 && high - low <= kJustifiedEdge &&
                                longest >= shortest + kJustifiedLengths &&
                                line_words >= kJustifiedWords * lines.size());
    }
    return out;
}

// Text columns beside each other read down one column and then the next,
// not across: every column's lines reach across it, or every column holds
// prose, or two columns are justified text.
bool text_columns(const ColumnText& text) {
    const auto all = [](const std::vector<double>& values, double least) {
        return std::ranges::all_of(values, [&](double v) { return v >= least; });
    };
    return all(text.fill, kTextColumnFill) || all(text.words, static_cast<double>(kProseWords)) ||
           std::ranges::count(text.justified, true) >= 2;
}

// A column of prose that reaches across: a text column beside the table.
bool prose_column(const ColumnText& text, std::size_t c) {
    return text.fill[c] >= kTextColumnFill && text.words[c] >= static_cast<double>(kProseWords);
}

// The runs sorted by lower and by upper edge, to find those near a table.
struct RunsByEdge {
    std::vector<std::size_t> by_y0;
    std::vector<std::size_t> by_y1;
};

RunsByEdge runs_by_edge(std::span<const ExportRun> runs) {
    RunsByEdge sorted;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!std::isnan(runs[i].y0) && !std::isnan(runs[i].y1)) sorted.by_y0.push_back(i);
    sorted.by_y1 = sorted.by_y0;
    std::stable_sort(sorted.by_y0.begin(), sorted.by_y0.end(),
                     [&](std::size_t a, std::size_t b) { return runs[a].y0 < runs[b].y0; });
    std::stable_sort(sorted.by_y1.begin(), sorted.by_y1.end(),
                     [&](std::size_t a, std::size_t b) { return runs[a].y1 < runs[b].y1; });
    return sorted;
}

// The indices in `sorted` whose edge lies in [low, high], at most a bounded
// number of them.
std::span<const std::size_t> edge_band(std::span<const ExportRun> runs,
                                       const std::vector<std::size_t>& sorted, bool lower_edge,
                                       double low, double high) {
    const auto edge = [&](std::size_t i) { return lower_edge ? runs[i].y0 : runs[i].y1; };
    const auto first = std::partition_point(sorted.begin(), sorted.end(),
                                            [&](std::size_t i) { return edge(i) < low; });
    const auto last =
        std::partition_point(first, sorted.end(), [&](std::size_t i) { return edge(i) <= high; });
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(last - first), kBandLookLimit);
    return {&*first, count};
}

// Whether the white space left of a column runs on above or below the
// table: lines that are no table row stand on both sides of it within a few
// line heights, and none across it. That is the gutter between text columns,
// where the lines beside a paragraph's end make no row.
bool gutter_runs_through(std::span<const ExportRun> runs, const RunsByEdge& sorted,
                         const std::vector<bool>& in_row, const std::vector<bool>& joined,
                         const LayoutTable& table, double line_height) {
    const double reach = kGutterLines * line_height;
    const std::span<const std::size_t> bands[] = {
        edge_band(runs, sorted.by_y0, true, table.y1 - line_height / 2, table.y1 + reach),
        edge_band(runs, sorted.by_y1, false, table.y0 - reach, table.y0 + line_height / 2)};
    for (std::size_t c = 1; c < table.columns.size(); ++c) {
        const double boundary = table.columns[c];
        for (const std::span<const std::size_t> band : bands) {
            bool left = false, right = false, across = false;
            for (const std::size_t i : band) {
                const ExportRun& r = runs[i];
                if (in_row[i] || base::trim_white_space(r.text).empty()) continue;
                if (r.x1 <= table.x0 || r.x0 >= table.x1) continue;
                // A run continued across the boundary by the next piece of
                // its line crosses it as one line would.
                const bool continued = joined[i] && std::fabs(r.x0 - boundary) <= kColumnTolerance;
                if (continued ||
                    (r.x0 < boundary - kColumnTolerance && r.x1 > boundary + kColumnTolerance))
                    across = true;
                else if (r.x1 <= boundary + kColumnTolerance)
                    left = true;
                else
                    right = true;
            }
            if (left && right && !across) return true;
        }
    }
    return false;
}

// Whether a line that is no table row lies within a line's height beyond
// the run (above it, or below), across from it: the run is one line of a
// paragraph.
bool stacked_beyond(std::span<const ExportRun> runs, const RunsByEdge& sorted,
                    const std::vector<bool>& in_row, const ExportRun& run, bool above) {
    const double h = height_of(run);
    const std::span<const std::size_t> band =
        above ? edge_band(runs, sorted.by_y0, true, run.y1 - h / 2, run.y1 + h)
              : edge_band(runs, sorted.by_y1, false, run.y0 - h, run.y0 + h / 2);
    return std::ranges::any_of(band, [&](std::size_t i) {
        const ExportRun& other = runs[i];
        return &other != &run && !in_row[i] && !base::trim_white_space(other.text).empty() &&
               std::fmin(other.x1, run.x1) > std::fmax(other.x0, run.x0);
    });
}

// The table a candidate of rows makes, or none when it has too few or too
// many columns, when a text column's gutter runs through it, or when every column
// holds prose.
std::optional<LayoutTable> table_of(std::span<const ExportRun> runs, const ColumnAnchors& anchors,
                                    const RunsByEdge& sorted, const std::vector<bool>& in_row,
                                    const std::vector<bool>& joined,
                                    const std::vector<TableRowEntries>& rows,
                                    std::vector<bool>& in_table, std::size_t strips = 0) {
    std::vector<std::size_t> members;
    for (const TableRowEntries& row : rows)
        for (const RowEntry& e : row) members.push_back(e.run);
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());

    std::vector<double> anchor_xs;
    for (const std::size_t run : members)
        if (anchors.member_of[run]) anchor_xs.push_back(anchors.x[*anchors.member_of[run]]);
    LayoutTable table;
    table.columns = merge_positions(std::move(anchor_xs));
    const std::size_t n = table.columns.size();
    if (n < 2 || n > kMaxColumns) return std::nullopt;

    std::vector<std::size_t> placed;
    for (const TableRowEntries& entries : rows)
        table.rows.push_back(row_cells(runs, table.columns, entries, placed));
    if (placed.empty()) return std::nullopt;
    table.x0 = table.columns.front();
    table.y0 = runs[members.front()].y0;
    table.y1 = runs[members.front()].y1;
    double right = runs[members.front()].x1;
    for (const std::size_t run : members) {
        table.y0 = std::min(table.y0, runs[run].y0);
        table.y1 = std::max(table.y1, runs[run].y1);
        right = std::max(right, runs[run].x1);
    }
    table.x1 = right + kColumnTolerance;
    std::vector<double> heights;
    for (const std::size_t run : members) heights.push_back(height_of(runs[run]));
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end(),
                     total_less);
    const double line_height = heights[heights.size() / 2];
    const ColumnText text = column_text(runs, table, placed);
    if (text_columns(text)) return std::nullopt;
    // A text column on either side of the table's columns, whose lines
    // share the table's lines: the table is what is left without it.
    std::size_t first = 0, last = n;
    while (first < last && prose_column(text, first)) ++first;
    while (last > first && prose_column(text, last - 1)) --last;
    if (first > 0 || last < n) {
        if (strips >= kMaxColumns) return std::nullopt;
        const double low = table.columns[first] - kColumnTolerance;
        const double high = last < n ? table.columns[last] - kColumnTolerance : INFINITY;
        std::vector<TableRowEntries> kept;
        std::size_t full_rows = 0;
        for (const TableRowEntries& row : rows) {
            TableRowEntries inside;
            for (const RowEntry& e : row)
                if (runs[e.run].x0 >= low && runs[e.run].x0 < high) inside.push_back(e);
            if (inside.empty()) continue;
            if (inside.size() >= 2) ++full_rows;
            kept.push_back(std::move(inside));
        }
        if (full_rows < kMinTableRows) return std::nullopt;
        return table_of(runs, anchors, sorted, in_row, joined, kept, in_table, strips + 1);
    }
    if (gutter_runs_through(runs, sorted, in_row, joined, table, line_height)) return std::nullopt;
    for (const std::size_t run : placed) in_table[run] = true;
    table.first_run = *std::min_element(placed.begin(), placed.end());
    return table;
}

}  // namespace

std::vector<double> column_positions(const ColumnAnchors& anchors,
                                     std::span<const TableRowEntries> rows) {
    std::vector<double> xs;
    for (const TableRowEntries& row : rows)
        for (const RowEntry& e : row)
            if (e.run < anchors.member_of.size() && anchors.member_of[e.run])
                xs.push_back(anchors.x[*anchors.member_of[e.run]]);
    return merge_positions(std::move(xs));
}

ColumnAnchors column_anchors(std::span<const ExportRun> runs) {
    return find_anchors(runs, candidates_of(runs));
}

PageTables detect_tables(std::span<const ExportRun> runs) {
    PageTables result;
    result.in_table.assign(runs.size(), false);
    const std::vector<bool> candidate = candidates_of(runs);
    const ColumnAnchors anchors = find_anchors(runs, candidate);
    if (anchors.x.size() < 2) return result;

    const std::vector<TableRowEntries> rows = find_rows(runs, candidate, anchors);
    const std::vector<bool> joined = find_joined(runs);
    const RunsByEdge sorted = runs_by_edge(runs);
    std::vector<bool> qualifying(rows.size());
    std::vector<bool> in_row(runs.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        qualifying[i] = qualifies(runs, joined, rows[i]);
        if (qualifying[i])
            for (const RowEntry& e : rows[i]) in_row[e.run] = true;
    }

    // A lone row between two stretches would pass as the first table's last
    // row and the second's first: it goes to the first table only, so its
    // text is written once.
    std::optional<std::size_t> taken_by_last_table;
    for (std::size_t start = 0; start < rows.size();) {
        if (!qualifying[start]) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < rows.size() && qualifying[end] &&
               (end == start || rows_follow(runs, rows[end - 1], rows[end])))
            ++end;
        const std::span<const TableRowEntries> stretch(rows.data() + start, end - start);
        const std::vector<double> positions = column_positions(anchors, stretch);
        // Above the rows a title, below them a footer; neither where the
        // lone line goes on from a paragraph's line beyond it.
        const auto lone_fits = [&](std::size_t row, bool above) {
            if (rows[row].size() != 1) return false;
            const ExportRun& lone = runs[rows[row].front().run];
            return spans_a_boundary(positions, lone) &&
                   !stacked_beyond(runs, sorted, in_row, lone, above);
        };
        std::vector<TableRowEntries> candidate_rows;
        const bool leading = start > 0 && taken_by_last_table != start - 1 &&
                             lone_fits(start - 1, true) &&
                             rows_follow(runs, rows[start - 1], rows[start]);
        if (leading) candidate_rows.push_back(rows[start - 1]);
        candidate_rows.insert(candidate_rows.end(), stretch.begin(), stretch.end());
        const bool trailing = end < rows.size() && lone_fits(end, false) &&
                              rows_follow(runs, rows[end - 1], rows[end]);
        if (trailing) candidate_rows.push_back(rows[end]);
        std::optional<LayoutTable> table;
        if (stretch.size() >= kMinTableRows)
            table =
                table_of(runs, anchors, sorted, in_row, joined, candidate_rows, result.in_table);
        taken_by_last_table = table && trailing ? std::optional<std::size_t>(end) : std::nullopt;
        if (table) result.tables.push_back(std::move(*table));
        start = end;
    }
    return result;
}

}  // namespace ts::export_
