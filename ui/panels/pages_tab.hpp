#pragma once
// The Pages tab of the navigation panel: one column of page thumbnails in
// page order, where pages are selected, dragged to a new place, deleted
// with the keyboard and reached through a context menu. It also tells the
// file-drop handling where dropped files land. It never edits the document
// itself: moves and deletions wait in the tab's pending edit, menu commands
// in its queued action.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/canvas/tab_state.hpp"
#include "ui/panels/inspector_requests.hpp"
#include "ui/toolkit/row_column.hpp"

namespace ts::ui {

// The thumbnail width for the column's available width, never below 1 so
// that a very narrow panel still lays out cells the right way up.
float thumbnail_width(float available);
// A cell's height for the thumbnail width and the page size (points); a page
// width under 1 counts as 1.
float page_cell_height(float width, float page_width, float page_height);

// The column's vertical layout: each cell's top and the height of its page
// square. `gap` is what follows a cell's square: its label and the space
// after it.
RowColumn page_column(std::span<const PageInfo> pages, float width, float gap);

// The insertion index for a pointer at `y` (column space): the cell whose
// vertical centre is nearest (the earlier on ties), plus one when the
// pointer is at or below that centre; 0 without cells. A binary search.
std::uint64_t page_drop_index(const RowColumn& column, float y);

// The pages a drag that starts on `page` takes: the selection (else the
// current page), the selection first becoming `page` alone when it does not
// hold it.
std::vector<std::uint64_t> pages_to_drag(DocumentTab& tab, std::uint64_t page,
                                         std::uint64_t page_count);

// A drag starts on `page`: the tab's dragged pages are those of
// `pages_to_drag`.
void start_page_drag(DocumentTab& tab, std::uint64_t page, std::uint64_t page_count);

// The dragged pages dropped at the insertion index: the current page
// follows its page, the moved pages become the selection, and a Move pages
// edit waits in the tab. Nothing changes when the pages would stay where
// they are.
void drop_dragged_pages(DocumentTab& tab, std::span<const std::uint64_t> dragged,
                        std::uint64_t drop_index);

// The selection (else the current page) becomes a Delete pages edit waiting
// in the tab; nothing happens when no page would be left.
void delete_selected_pages(DocumentTab& tab, std::uint64_t page_count);

// Escape clears a selection; Delete and Backspace delete the selected
// pages when the document may be changed. True when a key acted.
bool pages_tab_key(DocumentTab& tab, bool escape, bool delete_key, bool can_edit,
                   std::uint64_t page_count);

// The page entries that the Pages tab's cells and the page grid's cards
// share: extract, replace, cut, copy and paste after the selected pages, each
// queued as the tab's page action. Those that change the document are shown
// disabled without `can_edit`.
void page_order_menu_entries(DocumentTab& tab, bool can_edit);

// The context menu of the page's cell (opened by a secondary click).
void page_thumbnail_menu(DocumentTab& tab, std::uint64_t page, bool can_edit,
                         std::uint64_t page_count);

void show_pages_tab(PanelContext& context);

}  // namespace ts::ui
