// The order in which a page's runs are read: the text layer's lines grouped
// back into its blocks (lines stacked at a line's distance), and the blocks
// taken column by column: the page is cut along its widest white gaps, a
// gutter from top to bottom parting columns read left to right, and a gap
// across parting bands read from the top down.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

// Lines further apart than this many line heights start a new block.
constexpr double kBlockGapHeights = 1.6;
// A run further right on its line than this many line heights is no part
// of the line's block (the export parts such runs as table cells).
constexpr double kCellGapHeights = 3;
// Cuts within cuts, at most: deeper regions keep the text layer's order.
constexpr int kMaxCutDepth = 48;
// Gaps narrower than this (points) part neither columns nor bands.
constexpr double kMinGap = 1;
// Runs of a region looked at, at most, for a grid: each is compared with
// all the others.
constexpr std::size_t kMaxGridRuns = 512;
constexpr std::size_t kMaxGridComparisons = 4'000'000;

struct Block {
    std::vector<std::size_t> runs;  // in the text layer's order
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(std::size_t index, const ExportRun& run) {
        runs.push_back(index);
        x0 = std::fmin(x0, run.x0);
        y0 = std::fmin(y0, run.y0);
        x1 = std::fmax(x1, run.x1);
        y1 = std::fmax(y1, run.y1);
    }
};

bool finite_box(const ExportRun& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Whether the run continues the block: on the block's last line further
// right, or on the next line below it, overlapping the block across.
bool continues(const Block& block, const ExportRun& last, const ExportRun& run) {
    const double height = std::fmax(last.y1 - last.y0, run.y1 - run.y0);
    const double shared = std::fmin(last.y1, run.y1) - std::fmax(last.y0, run.y0);
    if (shared > height / 2)
        return run.x0 >= last.x0 && run.x0 - last.x1 <= kCellGapHeights * height;
    const bool below = run.y1 <= last.y1 && last.y0 - run.y1 <= kBlockGapHeights * height;
    const bool across = std::fmin(block.x1, run.x1) - std::fmax(block.x0, run.x0) > 0;
    return below && across;
}

std::vector<Block> blocks_of(std::span<const ExportRun> runs, std::vector<std::size_t>& loose) {
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!finite_box(runs[i])) {
            loose.push_back(i);
            continue;
        }
        if (blocks.empty() || !continues(blocks.back(), runs[blocks.back().runs.back()], runs[i]))
            blocks.emplace_back();
        blocks.back().add(i, runs[i]);
    }
    return blocks;
}

// The groups the blocks fall into along one axis, parted where no block
// covers a gap of at least kMinGap; groups in ascending order of the axis,
// with the widest gap between two of them.
struct Split {
    std::vector<std::vector<std::size_t>> groups;
    double widest_gap = 0;
};

Split split(const std::vector<Block>& blocks, const std::vector<std::size_t>& region, bool across) {
    std::vector<std::size_t> sorted = region;
    const auto low = [&](std::size_t b) { return across ? blocks[b].x0 : blocks[b].y0; };
    const auto high = [&](std::size_t b) { return across ? blocks[b].x1 : blocks[b].y1; };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    Split out;
    double reach = -INFINITY;
    for (const std::size_t b : sorted) {
        if (out.groups.empty() || low(b) > reach + kMinGap) {
            if (!out.groups.empty()) out.widest_gap = std::fmax(out.widest_gap, low(b) - reach);
            out.groups.emplace_back();
        }
        out.groups.back().push_back(b);
        reach = std::fmax(reach, high(b));
    }
    // Within a group, the text layer's order.
    for (auto& group : out.groups) std::sort(group.begin(), group.end());
    return out;
}

// Whether columns of the blocks make a grid: each line of one column beside
// a line of another, and short, as the cells of a table are; text columns
// hold prose.
// The page being read: its runs, their blocks, and how many more pairs of
// runs may be compared in looking for grids (a page of countless tiny
// regions would otherwise compare without end).
struct Page {
    std::span<const ExportRun> runs;
    const std::vector<Block>& blocks;
    std::size_t grid_comparisons = kMaxGridComparisons;
};

bool is_grid(Page& page, const Split& columns) {
    if (columns.groups.size() < 2) return false;
    std::vector<std::pair<std::size_t, std::size_t>> members;  // run, column
    for (std::size_t c = 0; c < columns.groups.size(); ++c)
        for (const std::size_t b : columns.groups[c])
            for (const std::size_t r : page.blocks[b].runs) members.emplace_back(r, c);
    if (members.size() > kMaxGridRuns) return false;
    for (const auto& member : members)
        if (word_count(page.runs[member.first].text) >= kProseWords) return false;
    const std::size_t comparisons = members.size() * members.size();
    if (comparisons > page.grid_comparisons) return false;
    page.grid_comparisons -= comparisons;
    return std::ranges::all_of(members, [&](const auto& member) {
        return std::ranges::any_of(members, [&](const auto& other) {
            return other.second != member.second &&
                   share_line(page.runs[other.first], page.runs[member.first]);
        });
    });
}

// The region's runs line by line from the top down, each line left to
// right: the rows of a grid.
void read_rows(std::span<const ExportRun> runs, const std::vector<Block>& blocks,
               const std::vector<std::size_t>& region, std::size_t column, ReadingOrder& out) {
    std::vector<std::size_t> ordered;
    for (const std::size_t b : region)
        ordered.insert(ordered.end(), blocks[b].runs.begin(), blocks[b].runs.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](std::size_t a, std::size_t b) { return runs[a].y1 > runs[b].y1; });
    for (std::size_t start = 0; start < ordered.size();) {
        std::size_t end = start + 1;
        while (end < ordered.size() && share_line(runs[ordered[start]], runs[ordered[end]])) ++end;
        std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start),
                         ordered.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::size_t a, std::size_t b) { return runs[a].x0 < runs[b].x0; });
        start = end;
    }
    out.runs.insert(out.runs.end(), ordered.begin(), ordered.end());
    out.column.insert(out.column.end(), ordered.size(), column);
}

// Whether one of the bands holds a grid that reaches across the gutter the
// columns would part it at.
bool band_of_grid(Page& page, const Split& columns, const Split& bands) {
    std::vector<std::pair<std::size_t, std::size_t>> column_of;  // block, column; by block
    for (std::size_t c = 0; c < columns.groups.size(); ++c)
        for (const std::size_t b : columns.groups[c]) column_of.emplace_back(b, c);
    std::ranges::sort(column_of);
    const auto column = [&](std::size_t block) {
        return std::ranges::lower_bound(column_of, std::pair{block, std::size_t{0}})->second;
    };
    return std::ranges::any_of(bands.groups, [&](const std::vector<std::size_t>& band) {
        const std::size_t first = column(band.front());
        const bool across =
            std::ranges::any_of(band, [&](std::size_t b) { return column(b) != first; });
        return across && is_grid(page, split(page.blocks, band, true));
    });
}

// Cut along the widest gap: a gutter from the region's top to its bottom
// parts columns read left to right, a gap across the region parts bands
// read from the top down; a region with neither keeps the text layer's
// order. Columns that make a grid are read row by row instead, and a band
// that holds a grid across the columns' gutter is cut off the region before
// the columns are.
// `column` is the text column the region lies in: the parts of the first
// cut into columns are the text columns, later cuts stay within.
void read_region(Page& page, const std::vector<std::size_t>& region, int depth, std::size_t column,
                 ReadingOrder& out) {
    const std::vector<Block>& blocks = page.blocks;
    if (region.size() > 1 && depth < kMaxCutDepth) {
        Split columns = split(blocks, region, true);
        if (is_grid(page, columns)) return read_rows(page.runs, blocks, region, column, out);
        Split bands = split(blocks, region, false);
        std::reverse(bands.groups.begin(), bands.groups.end());  // from the top down
        const bool by_columns =
            columns.groups.size() > 1 &&
            (bands.groups.size() < 2 ||
             (!band_of_grid(page, columns, bands) && columns.widest_gap >= bands.widest_gap));
        const Split& parts = by_columns ? columns : bands;
        if (parts.groups.size() > 1) {
            for (const auto& part : parts.groups) {
                const std::size_t inner = by_columns && column == 0 ? ++out.columns : column;
                read_region(page, part, depth + 1, inner, out);
            }
            return;
        }
    }
    for (const std::size_t b : region) {
        out.runs.insert(out.runs.end(), blocks[b].runs.begin(), blocks[b].runs.end());
        out.column.insert(out.column.end(), blocks[b].runs.size(), column);
    }
}

}  // namespace

ReadingOrder reading_order(std::span<const ExportRun> runs) {
    std::vector<std::size_t> loose;
    const std::vector<Block> blocks = blocks_of(runs, loose);
    std::vector<std::size_t> all(blocks.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    ReadingOrder order;
    order.runs.reserve(runs.size());
    order.column.reserve(runs.size());
    Page page{runs, blocks};
    read_region(page, all, 0, 0, order);
    order.runs.insert(order.runs.end(), loose.begin(), loose.end());
    order.column.insert(order.column.end(), loose.size(), 0);
    return order;
}

}  // namespace ts::export_
