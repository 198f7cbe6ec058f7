// The Combine grid's arithmetic: columns from the width and page size, the
// rows laid out, the cells of expanded files and the pages before each,
// where dropped files land, the page-size steps and the kept scroll place.
#include "ui/combine_grid/grid_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {
namespace {

TEST(CombineGridGeometry, ColumnsOffsetsAndSizes) {
    struct Case {
        float width;
        float zoom;
        std::uint64_t columns;
        float offset;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {100.0f, 1.0f, 1, 0.0f},      {800.0f, 1.0f, 4, 32.0f}, {800.0f, nan, 4, 32.0f},
        {800.0f, INFINITY, 4, 32.0f}, {800.0f, 5.0f, 2, 84.0f}, {20.0f, 0.6f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        const GridSizes sizes = grid_sizes(c.zoom);
        const GridColumns columns = grid_columns_for(c.width, sizes.cell_width);
        EXPECT_EQ(columns.columns, c.columns) << c.width << " at " << c.zoom;
        EXPECT_FLOAT_EQ(columns.left_offset, c.offset) << c.width << " at " << c.zoom;
    }
    const GridSizes unit = grid_sizes(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(unit.zoom, 1.0f);
    EXPECT_FLOAT_EQ(unit.cell_width, 184.0f);
    EXPECT_FLOAT_EQ(unit.cell_height, 262.0f);
    EXPECT_FLOAT_EQ(grid_sizes(0.1f).thumb_width, 132.0f * 0.6f);
}

TEST(CombineGridGeometry, RowsNearTheVisibleBandAreLaidOut) {
    // Rows of 262 points below a 12-point top space.
    EXPECT_EQ(laid_out_rows(0.0f, 500.0f, 262.0f, 10),
              (std::pair<std::uint64_t, std::uint64_t>{0, 3}));
    EXPECT_EQ(laid_out_rows(1000.0f, 1500.0f, 262.0f, 10),
              (std::pair<std::uint64_t, std::uint64_t>{2, 7}));
    EXPECT_EQ(laid_out_rows(1000.0f, 1500.0f, 262.0f, 4),
              (std::pair<std::uint64_t, std::uint64_t>{2, 4}));
    EXPECT_EQ(laid_out_rows(0.0f, 500.0f, 262.0f, 0),
              (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

CombineEntry entry_of(std::uint64_t id, std::uint64_t pages, std::string range = "") {
    CombineEntry entry;
    entry.id = entry.render_key = id;
    entry.page_count = pages;
    entry.page_range = std::move(range);
    return entry;
}

GridItems items_of(std::vector<CombineEntry>& files, const std::set<std::uint64_t>& expanded) {
    std::map<std::uint64_t, CachedPageList> cache;
    std::vector<PageSelection> selections;
    for (CombineEntry& entry : files) selections.push_back(page_selection(entry));
    return build_grid_items(files, expanded, cache, selections);
}

TEST(CombineGridGeometry, ExpandedFilesGivePageCellsAndFileDropsLandByHalf) {
    std::vector<CombineEntry> files = {entry_of(0, 3), entry_of(1, 10), entry_of(2, 5, "3, 3"),
                                       entry_of(3, 2001), entry_of(4, 4)};
    files[4].protection = Protection::NeedsPassword;
    const GridItems grid = items_of(files, {1, 2, 3});
    // A file card, ten page cards, two cards of page 3, a file card of a
    // file too long to expand, the locked file counting one page.
    ASSERT_EQ(grid.items.size(), 1u + 10u + 2u + 1u + 1u);
    EXPECT_EQ(grid.first_items, (std::vector<std::uint64_t>{0, 1, 11, 13, 14}));
    EXPECT_EQ(grid.items[11], (GridItem{CardKind::Page, 0, 2, 2, 2}));
    EXPECT_EQ(grid.items[12], (GridItem{CardKind::Page, 1, 2, 2, 2}));
    EXPECT_EQ(grid.items[13].kind, CardKind::File);
    EXPECT_EQ(grid.page_positions[1], 3u);
    EXPECT_EQ(grid.page_positions[13], 15u);
    EXPECT_EQ(grid.page_positions[14], 15u + 2001u);
    EXPECT_EQ(grid.total_pages, 15u + 2001u + 1u);

    for (std::uint64_t slot = 0; slot < 10; ++slot)
        EXPECT_EQ(file_drop_position(grid.items, 1 + slot, files.size()), slot < 5 ? 1u : 2u)
            << "slot " << slot;
    EXPECT_EQ(file_drop_position(grid.items, 0, files.size()), 0u);
    EXPECT_EQ(file_drop_position(grid.items, grid.items.size(), files.size()), 5u);

    std::vector<CombineEntry> just_fits = {entry_of(7, 2000)};
    EXPECT_EQ(items_of(just_fits, {7}).items.size(), 2000u);
    std::vector<CombineEntry> none;
    EXPECT_TRUE(items_of(none, {}).items.empty());
}

TEST(CombineGridGeometry, PageSizeStepsAndTheKeptScrollPlace) {
    struct Step {
        float from, larger, smaller;
    };
    const std::vector<Step> steps = {
        {0.99f, 1.0f, 0.8f},  {1.0f, 1.25f, 0.8f}, {1.999f, 2.0f, 1.75f},
        {1.01f, 1.25f, 1.0f}, {0.6f, 0.8f, 0.6f},  {2.0f, 2.0f, 1.75f},
    };
    for (const Step& s : steps) {
        EXPECT_FLOAT_EQ(larger_page_size(s.from), s.larger) << s.from;
        EXPECT_FLOAT_EQ(smaller_page_size(s.from), s.smaller) << s.from;
    }
    // Item 9 in a 4-column grid at z = 1 stays 40 points below the top.
    EXPECT_FLOAT_EQ(anchored_scroll(9, 40.0f, 1.0f, 800.0f, 40, 500.0f),
                    2 * 262.0f + 12.0f - 40.0f);
    EXPECT_FLOAT_EQ(anchored_scroll(0, 40.0f, 1.0f, 800.0f, 40, 500.0f), 0.0f);
    // Never past the end of the content.
    EXPECT_FLOAT_EQ(anchored_scroll(39, 0.0f, 1.0f, 800.0f, 40, 500.0f),
                    10 * 262.0f + 12.0f - 500.0f);
}

}  // namespace
}  // namespace ts::ui
