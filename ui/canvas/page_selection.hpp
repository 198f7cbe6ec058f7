#pragma once
// A tab's selected pages, its selected text and that text's quadrilaterals
// in page space, and what a tab drops when its pages look different or its
// document changed.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas/tab_state.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

// A click on a page of the grid or the thumbnails: Shift selects the range
// from the anchor (else the current page); Ctrl toggles the page, first
// taking the current page into an empty selection when `include_current`;
// a plain click selects the page alone. Pages past the end are ignored.
void click_select_pages(DocumentTab& tab, std::uint64_t page, const Modifiers& modifiers,
                        bool include_current);

// Selects the given pages that exist and makes the first current (no
// history, no scroll).
void set_page_selection(DocumentTab& tab, std::span<const std::uint64_t> pages);
// As set_page_selection, for pages an edit just made or moved: the page grid
// also brings the first into view, so that the selection its check buttons
// add to is in sight.
void select_new_pages(DocumentTab& tab, std::span<const std::uint64_t> pages);

// The selected pages in ascending order, else the current page alone: the
// pages a page command works on.
std::vector<std::uint64_t> selected_or_current_pages(const DocumentTab& tab);

// Where pages go in by default: after the highest selected page, else after
// the current page.
std::uint64_t position_after_selection(const DocumentTab& tab);

// Switches the page grid on, keeping a selection that holds the current page,
// and aims the grid at the current page.
void select_current_page(DocumentTab& tab);

// Ctrl+A: every page while the page grid shows, else all the text of the
// current page (nothing while its text is not extracted yet).
void select_all(DocumentTab& tab);

// The text of the tab's text selection; none when it is empty or its page
// text is not extracted.
std::optional<std::string> selected_text(const DocumentTab& tab);

// Four corners (x, y pairs in default user space) per selected line stretch.
using Quad = std::array<double, 8>;

// A rectangle of the displayed page (origin top left, y down, page units) as
// its four corners in default user space: top left, top right, bottom left,
// bottom right as seen on the screen.
Quad view_rect_to_quad(const PageInfo& page, const std::array<float, 4>& rect);

// The selection's page and its quadrilaterals; none without a selection, its
// page text, its page, or any rectangle.
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_quads(
    const ViewState& view, const PageCaches& caches, std::span<const PageInfo> pages);
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_quads(
    const DocumentTab& tab, std::span<const PageInfo> pages);

// Drops the matches found so far (the text they were found in changed); the
// query and options stay.
void forget_find_matches(DocumentTab& tab);
// The look of the pages changed: images and thumbnails are asked for again
// while still shown, tiles, texts, failures and the text selection go, and
// an open find bar loses its matches (its query and options stay).
void invalidate_page_images(DocumentTab& tab);

// The document changed: the caches are invalidated, the page list replaced,
// and everything that named a page past the new end is cut back or dropped.
void refresh_tab_after_edit(DocumentTab& tab, std::vector<PageInfo> pages);

// Thumbnail count and bytes, page image count and bytes, tile count and
// bytes (sums saturate), pages demanded as thumbnails, requests pending.
std::array<std::uint64_t, 8> texture_memory_stats(const DocumentTab& tab);

}  // namespace ts::ui
