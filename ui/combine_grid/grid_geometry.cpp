/*
 * Pure calculations that turn the zoom, the width and the file list into a grid layout. grid_sizes
 * gives the cell size, grid_columns_for and laid_out_rows place cells of that size, and
 * build_grid_items gives their order, which file_drop_position reads back for a drop.
 * anchored_scroll runs the same size and column steps for a new zoom, so its result matches the
 * layout drawn next.
 */
#include "ui/combine_grid/grid_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/canvas/page_caches.hpp"
#include "ui/combine_grid/expanded_pages.hpp"

namespace ts::ui {

namespace {

constexpr std::array<float, 7> kPageSizeSteps = {0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};

}  // namespace

GridSizes grid_sizes(float zoom) {
    const float z =
        std::isfinite(zoom) ? std::clamp(zoom, kSmallestPageSize, kLargestPageSize) : 1.0f;
    // Only the thumbnail scales; the 52 and 90 points around it stay fixed, so cells don't double
    // in size at zoom 2.
    return {z, 132.0f * z, 172.0f * z, 132.0f * z + 52.0f, 172.0f * z + 90.0f};
}

GridColumns grid_columns_for(float available_width, float cell_width) {
    // 800 points with 184-point cells: 784 / 184 = 4.26 gives 4 columns and an offset of (800 -
    // 736) / 2 = 32. Too narrow a width still gives one column, so callers can divide by the
    // count.
    const float fit = std::floor((available_width - 16.0f) / cell_width);
    const std::uint64_t columns =
        std::isfinite(fit) && fit >= 1.0f ? static_cast<std::uint64_t>(fit) : 1;
    const float offset =
        std::max(0.0f, (available_width - static_cast<float>(columns) * cell_width) / 2.0f);
    return {columns, offset};
}

std::pair<std::uint64_t, std::uint64_t> laid_out_rows(float viewport_top, float viewport_bottom,
                                                      float cell_height, std::uint64_t rows) {
    // Band 1000 to 1500 with 262-point rows: 988 / 262 floors to 3, less one is 2; 1488 / 262
    // rounds up to 6, plus one is 7. Clamping as doubles comes before the cast, since -1 has no
    // unsigned value.
    const double top = std::floor(std::max(viewport_top - kGridTopSpace, 0.0f) / cell_height) - 1.0;
    const double bottom =
        std::ceil(std::max(viewport_bottom - kGridTopSpace, 0.0f) / cell_height) + 1.0;
    const auto first = static_cast<std::uint64_t>(std::clamp(top, 0.0, static_cast<double>(rows)));
    const auto end = static_cast<std::uint64_t>(std::clamp(bottom, 0.0, static_cast<double>(rows)));
    return {std::min(first, end), end};
}

GridItems build_grid_items(const std::vector<CombineEntry>& files,
                           const std::set<std::uint64_t>& expanded_files,
                           std::map<std::uint64_t, CachedPageList>& cache,
                           const std::vector<PageSelection>& selections) {
    GridItems grid;
    grid.first_items.assign(files.size(), 0);
    std::vector<bool> seen(files.size(), false);
    for (std::uint64_t position = 0; position < files.size(); ++position) {
        const CombineEntry& entry = files[position];
        std::optional<CachedPageList> list;
        if (expanded_files.contains(entry.id)) list = expanded_page_list(cache, entry);
        if (!seen[position]) {
            grid.first_items[position] = grid.items.size();
            seen[position] = true;
        }
        if (list) {
            const std::uint64_t taken = list->pages->size();
            for (std::uint64_t slot = 0; slot < taken; ++slot) {
                grid.items.push_back({CardKind::Page, slot, (*list->pages)[slot], taken, position});
                grid.page_positions.push_back(grid.total_pages);
                grid.total_pages = saturating_add(grid.total_pages, 1);
            }
            continue;
        }
        grid.items.push_back({CardKind::File, 0, 0, 0, position});
        grid.page_positions.push_back(grid.total_pages);
        // A file that isn't ready, or whose selection failed or is empty, still counts as one
        // page.
        std::uint64_t counted = 1;
        if (is_ready(entry) && position < selections.size() && selections[position] &&
            selections[position]->count >= 1)
            counted = selections[position]->count;
        grid.total_pages = saturating_add(grid.total_pages, counted);
    }
    return grid;
}

std::uint64_t file_drop_position(const std::vector<GridItem>& items, std::uint64_t drop,
                                 std::uint64_t entry_count) {
    if (drop >= items.size()) return entry_count;
    const GridItem& item = items[drop];
    // With ten pages taken, slot 4 gives 8 < 10 and lands before the file; slot 5 gives 10 and
    // lands after it.
    if (item.kind == CardKind::Page && item.slot >= 1 && 2 * item.slot >= item.taken)
        return item.position + 1;
    return item.position;
}

float larger_page_size(float zoom) {
    // The margin treats a zoom just short of a step as being on it: 1.2495 goes to 1.5, not to
    // 1.25.
    const float past = zoom + 0.001f;
    for (const float step : kPageSizeSteps)
        if (step > past) return step;
    return kLargestPageSize;
}

float smaller_page_size(float zoom) {
    const float below = zoom - 0.001f;
    for (auto it = kPageSizeSteps.rbegin(); it != kPageSizeSteps.rend(); ++it)
        if (*it < below) return *it;
    return kSmallestPageSize;
}

float anchored_scroll(std::uint64_t index, float offset, float new_zoom, float available_width,
                      std::uint64_t item_count, float visible_height) {
    const GridSizes sizes = grid_sizes(new_zoom);
    const std::uint64_t columns = grid_columns_for(available_width, sizes.cell_width).columns;
    const std::uint64_t rows = (item_count + columns - 1) / columns;
    float y = static_cast<float>(index / columns) * sizes.cell_height + kGridTopSpace - offset;
    // The end limit comes first and zero last: content shorter than the view makes the limit
    // negative, and the final max lifts it to 0.
    y = std::min(y, static_cast<float>(rows) * sizes.cell_height + kGridTopSpace - visible_height);
    return std::max(y, 0.0f);
}

}  // namespace ts::ui
