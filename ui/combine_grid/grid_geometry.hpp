#pragma once
// The arithmetic of the Combine grid: card sizes from the page size, the
// columns and rows that fit, the cells in display order with the pages of
// the combined result before each, where a dragged file lands, the page
// size steps and the scroll position that keeps a card in place.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

inline constexpr float kGridTopSpace = 12.0f;
inline constexpr float kSmallestPageSize = 0.6f;
inline constexpr float kLargestPageSize = 2.0f;

struct GridSizes {
    float zoom = 1.0f;
    float thumb_width = 132.0f;
    float thumb_height = 172.0f;
    float cell_width = 184.0f;
    float cell_height = 262.0f;
};
// Not finite: 1.0; otherwise within 0.6 … 2.0.
GridSizes grid_sizes(float zoom);

struct GridColumns {
    std::uint64_t columns = 1;
    float left_offset = 0.0f;  // centres the block of columns
};
GridColumns grid_columns_for(float available_width, float cell_width);

// The rows laid out for the visible band of the content, one more above
// and below: [first, end).
std::pair<std::uint64_t, std::uint64_t> laid_out_rows(float viewport_top, float viewport_bottom,
                                                      float cell_height, std::uint64_t rows);

enum class CardKind : std::uint8_t { File, Page };

struct GridItem {
    CardKind kind = CardKind::File;
    std::uint64_t slot = 0;      // page cards: position in the file's page list
    std::uint64_t page = 0;      // page cards: page index
    std::uint64_t taken = 0;     // page cards: pages in the file's page list
    std::uint64_t position = 0;  // of the file in the list
    friend bool operator==(const GridItem&, const GridItem&) = default;
};

struct GridItems {
    std::vector<GridItem> items;
    std::vector<std::uint64_t> first_items;     // per entry position
    std::vector<std::uint64_t> page_positions;  // per item: result pages before it
    std::uint64_t total_pages = 0;
};
// `selections` holds each entry's page selection, in list order.
GridItems build_grid_items(const std::vector<CombineEntry>& files,
                           const std::set<std::uint64_t>& expanded_files,
                           std::map<std::uint64_t, CachedPageList>& cache,
                           const std::vector<PageSelection>& selections);

// Where a dragged file lands for the drop index `drop` (an item index, or
// the item count for the end): before the file of that item, or after it
// when the item is a page card in the second half of its file.
std::uint64_t file_drop_position(const std::vector<GridItem>& items, std::uint64_t drop,
                                 std::uint64_t entry_count);

// The next step up or down of 0.6, 0.8, 1.0, 1.25, 1.5, 1.75, 2.0.
float larger_page_size(float zoom);
float smaller_page_size(float zoom);

// The scroll position that shows item `index` `offset` points below the
// visible top once the cards have the new size; never negative nor past
// the end.
float anchored_scroll(std::uint64_t index, float offset, float new_zoom, float available_width,
                      std::uint64_t item_count, float visible_height);

}  // namespace ts::ui
