/*
 * Compares two pictures pixel by pixel and returns bounding rectangles of the places where they
 * differ. A first pass marks each cell holding at least one differing pixel; a second floods
 * through the marked cells and turns each connected group into one region. Cells are scanned row
 * by row, so regions come out in the order of the first cell met in each group.
 */
#include "compare/raster_diff.hpp"

#include <algorithm>
#include <cstdlib>

namespace ts::compare {

namespace {

struct CellGrid {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint8_t> marked;
    std::size_t at(std::uint32_t column, std::uint32_t row) const {
        return static_cast<std::size_t>(row) * columns + column;
    }
};

bool channel_differs(std::uint8_t a, std::uint8_t b, std::uint8_t tolerance) {
    return std::abs(int{a} - int{b}) > int{tolerance};
}

CellGrid mark_cells(const RasterView& first, const RasterView& second, std::uint8_t tolerance) {
    CellGrid grid;
    // Rounded up so that a partial last cell counts: width 10 gives (10 + 7) / 8 = 2 columns.
    grid.columns = (first.width + kDiffCell - 1) / kDiffCell;
    grid.rows = (first.height + kDiffCell - 1) / kDiffCell;
    grid.marked.assign(static_cast<std::size_t>(grid.columns) * grid.rows, 0);
    const std::uint64_t w1 = first.width;
    const std::uint64_t h1 = first.height;
    const std::uint64_t w2 = second.width;
    const std::uint64_t h2 = second.height;
    std::vector<std::uint64_t> second_columns(first.width);
    // The 64-bit product cannot wrap, and the result stays below w2: with w1 = 32 and w2 = 16, x =
    // 20 and 21 both read column 10.
    for (std::uint64_t x = 0; x < w1; ++x) second_columns[x] = x * w2 / w1;
    for (std::uint64_t y = 0; y < h1; ++y) {
        const std::uint64_t first_row = y * w1 * 4;
        const std::uint64_t second_row = (y * h2 / h1) * w2 * 4;
        for (std::uint64_t x = 0; x < w1; ++x) {
            const std::uint64_t p = first_row + x * 4;
            const std::uint64_t q = second_row + second_columns[x] * 4;
            // Three bytes suffice because alpha is not read; a pixel missing from either picture
            // leaves its cell as it was.
            if (p + 3 > first.pixels.size() || q + 3 > second.pixels.size()) continue;
            const std::uint8_t* a = first.pixels.data() + p;
            const std::uint8_t* b = second.pixels.data() + q;
            if (channel_differs(a[0], b[0], tolerance) || channel_differs(a[1], b[1], tolerance) ||
                channel_differs(a[2], b[2], tolerance))
                grid.marked[grid.at(static_cast<std::uint32_t>(x / kDiffCell),
                                    static_cast<std::uint32_t>(y / kDiffCell))] = 1;
        }
    }
    return grid;
}

}  // namespace

std::vector<DiffRegion> diff_page_rasters(const RasterView& first, const RasterView& second,
                                          std::uint8_t tolerance) {
    std::vector<DiffRegion> regions;
    // Zero sizes must leave here: the sampling divides by the first's sizes, and `grid.columns -
    // 1` below would wrap.
    if (first.width == 0 || first.height == 0 || second.width == 0 || second.height == 0)
        return regions;
    const CellGrid grid = mark_cells(first, second, tolerance);
    std::vector<std::uint8_t> visited(grid.marked.size(), 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;
    for (std::uint32_t row = 0; row < grid.rows; ++row) {
        for (std::uint32_t column = 0; column < grid.columns; ++column) {
            const std::size_t start = grid.at(column, row);
            if (!grid.marked[start] || visited[start]) continue;
            visited[start] = 1;
            stack.push_back({column, row});
            std::uint32_t min_c = column, max_c = column, min_r = row, max_r = row;
            while (!stack.empty()) {
                const auto [c, r] = stack.back();
                stack.pop_back();
                min_c = std::min(min_c, c);
                max_c = std::max(max_c, c);
                min_r = std::min(min_r, r);
                max_r = std::max(max_r, r);
                // Reaching two cells each way lets a group cross one unmarked cell: columns 0 and
                // 2 join, 0 and 3 do not.
                const std::uint32_t c0 = c >= 2 ? c - 2 : 0;
                const std::uint32_t r0 = r >= 2 ? r - 2 : 0;
                const std::uint32_t c1 = std::min(c + 2, grid.columns - 1);
                const std::uint32_t r1 = std::min(r + 2, grid.rows - 1);
                for (std::uint32_t nr = r0; nr <= r1; ++nr) {
                    for (std::uint32_t nc = c0; nc <= c1; ++nc) {
                        const std::size_t cell = grid.at(nc, nr);
                        if (!grid.marked[cell] || visited[cell]) continue;
                        // Set when pushed, not when popped, so a cell enters the stack once
                        // however many neighbours reach it.
                        visited[cell] = 1;
                        stack.push_back({nc, nr});
                    }
                }
            }
            // Adding 1 makes the end exclusive, and the clip trims a partial cell: column 1 of a
            // picture 10 wide ends at 10, not 16.
            regions.push_back({min_c * kDiffCell, min_r * kDiffCell,
                               std::min((max_c + 1) * kDiffCell, first.width),
                               std::min((max_r + 1) * kDiffCell, first.height)});
        }
    }
    return regions;
}

}  // namespace ts::compare
