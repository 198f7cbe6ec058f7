/*
 * Keeps a tab's page and text selection, and brings the tab's state back in line after an edit.
 * The selected pages are an ordered set of zero-based indexes, so its first element is the lowest
 * page and its last the highest. Clicks also move an anchor from which shift-clicks extend. Much
 * of the code falls back to the current page when nothing is selected, and text selections work
 * only on pages whose text is cached.
 */
#include "ui/canvas/page_selection.hpp"

#include <algorithm>

#include "inspect/value_readers.hpp"
#include "ui/canvas/text_selection.hpp"

namespace ts::ui {

namespace {

// Null when nothing is selected or the page's text is not cached. The returned pointer shares
// ownership, so the text outlives a change of the cache.
std::shared_ptr<const render::PageText> selection_page_text(const DocumentTab& tab) {
    if (!tab.view.text_selection) return nullptr;
    const auto it = tab.caches.page_texts.find(tab.view.text_selection->page);
    return it == tab.caches.page_texts.end() ? nullptr : it->second;
}

}  // namespace

void click_select_pages(DocumentTab& tab, std::uint64_t page, const Modifiers& modifiers,
                        bool include_current) {
    ViewState& view = tab.view;
    if (page >= view.page_count) return;
    if (modifiers.shift) {
        const std::uint64_t from = tab.selection_anchor.value_or(view.current_page);
        tab.selected_pages.clear();
        for (std::uint64_t p = std::min(from, page); p <= std::max(from, page); ++p)
            tab.selected_pages.insert(p);
        // Returns before the anchor moves, so further shift-clicks extend from the same page: with
        // the anchor at 3, clicking 6 selects 3 to 6 and then clicking 1 selects 1 to 3.
        return;
    }
    if (modifiers.ctrl) {
        // With page 2 current and nothing selected, a ctrl-click on 5 gives 2 and 5. The current
        // page itself is excluded, because the toggle below would take it straight out again.
        if (include_current && tab.selected_pages.empty() && page != view.current_page)
            tab.selected_pages.insert(view.current_page);
        if (!tab.selected_pages.erase(page)) tab.selected_pages.insert(page);
    } else {
        tab.selected_pages = {page};
    }
    tab.selection_anchor = page;
}

// Indexes past the end are dropped. If none is left, the current page stays where it was; the
// anchor is not touched in either case.
void set_page_selection(DocumentTab& tab, std::span<const std::uint64_t> pages) {
    tab.selected_pages.clear();
    for (const std::uint64_t page : pages)
        if (page < tab.view.page_count) tab.selected_pages.insert(page);
    if (!tab.selected_pages.empty()) tab.view.current_page = *tab.selected_pages.begin();
}

void select_new_pages(DocumentTab& tab, std::span<const std::uint64_t> pages) {
    set_page_selection(tab, pages);
    if (!tab.selected_pages.empty()) tab.page_grid_target = *tab.selected_pages.begin();
}

std::vector<std::uint64_t> selected_or_current_pages(const DocumentTab& tab) {
    if (tab.selected_pages.empty()) return {tab.view.current_page};
    return {tab.selected_pages.begin(), tab.selected_pages.end()};
}

// The index just behind the last selected page: a selection of 1 and 4 gives 5.
std::uint64_t position_after_selection(const DocumentTab& tab) {
    return (tab.selected_pages.empty() ? tab.view.current_page : *tab.selected_pages.rbegin()) + 1;
}

void select_current_page(DocumentTab& tab) {
    const std::uint64_t current = tab.view.current_page;
    tab.page_grid = true;
    // A selection that includes the current page is kept. Any other is cleared and left empty,
    // which selected_or_current_pages reads as the current page alone.
    if (!tab.selected_pages.empty() && !tab.selected_pages.contains(current)) {
        tab.selected_pages.clear();
        tab.selection_anchor =
            current < tab.view.page_count ? std::optional(current) : std::nullopt;
    }
    tab.page_grid_target = current;
}

void select_all(DocumentTab& tab) {
    ViewState& view = tab.view;
    if (tab.page_grid) {
        tab.selected_pages.clear();
        // Pages come in ascending order, so the end of the set is the right hint for each
        // insertion.
        for (std::uint64_t page = 0; page < view.page_count; ++page)
            tab.selected_pages.insert(tab.selected_pages.end(), page);
        return;
    }
    const auto text = tab.caches.page_texts.find(view.current_page);
    if (text == tab.caches.page_texts.end() || !text->second || text->second->runs().empty())
        return;
    // The run range includes its last index; the check for empty runs above keeps size() - 1 from
    // wrapping.
    view.text_selection =
        TextSelection{view.current_page, RunSelection{0, text->second->runs().size() - 1}};
}

std::optional<std::string> selected_text(const DocumentTab& tab) {
    const auto text = selection_page_text(tab);
    if (!text) return std::nullopt;
    // The selection can be dereferenced here because a non-null text is returned only when there
    // is one.
    return selection_text(*tab.view.text_selection, *text);
}

Quad view_rect_to_quad(const PageInfo& page, const std::array<float, 4>& rect) {
    inspect::SummaryPage summary;
    summary.box = {page.x0, page.y0, page.x1, page.y1};
    summary.size = {page.width, page.height};
    summary.rotation = page.rotation;
    return inspect::view_rect_to_quad(summary, rect);
}

// Gives nullopt rather than an empty list, so a caller that gets a value has at least one quad.
// The page is checked against pages as well, since it is used as an index.
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_quads(
    const ViewState& view, const PageCaches& caches, std::span<const PageInfo> pages) {
    if (!view.text_selection) return std::nullopt;
    const std::uint64_t page = view.text_selection->page;
    const auto text = caches.page_texts.find(page);
    if (text == caches.page_texts.end() || !text->second || page >= pages.size())
        return std::nullopt;
    std::vector<Quad> quads;
    for (const text::TextRect& rect : selection_rects(*view.text_selection, *text->second))
        quads.push_back(view_rect_to_quad(pages[page], rect));
    if (quads.empty()) return std::nullopt;
    return std::pair{page, std::move(quads)};
}

std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_quads(
    const DocumentTab& tab, std::span<const PageInfo> pages) {
    return selection_quads(tab.view, tab.caches, pages);
}

void forget_find_matches(DocumentTab& tab) {
    if (!tab.view.find) return;
    // The query and options stay for the next search.
    FindState& find = *tab.view.find;
    find.matches.clear();
    // This is an index into matches, so it must not outlive them.
    find.current_match.reset();
    find.searched.clear();
    find.searching = false;
}

// The images are only marked stale and can be shown until new ones arrive. The text selection and
// the matches are dropped because they refer to the old text.
void invalidate_page_images(DocumentTab& tab) {
    mark_page_images_stale(tab.caches);
    tab.view.text_selection.reset();
    forget_find_matches(tab);
}

// The order matters: the heights are read before pages is moved into the tab, and page_count is
// set before last_page and the range checks use it.
void refresh_tab_after_edit(DocumentTab& tab, std::vector<PageInfo> pages) {
    invalidate_page_images(tab);
    tab.document_changed = true;
    ViewState& view = tab.view;
    view.page_count = pages.size();
    view.page_heights.clear();
    for (const PageInfo& page : pages) view.page_heights.push_back(usable_side(page.height));
    tab.pages = std::move(pages);
    view.current_page = std::min(view.current_page, last_page(view));
    const std::uint64_t count = view.page_count;
    // Selected indexes are kept by number if they still exist: with five pages left, 3 and 6
    // become 3.
    std::erase_if(tab.selected_pages, [&](std::uint64_t p) { return p >= count; });
    if (tab.selection_anchor && *tab.selection_anchor >= count) tab.selection_anchor.reset();
    tab.dragged_pages.reset();
    // Scroll and zoom targets still under way were worked out for the old layout, so they are
    // cancelled.
    view.scroll_request.reset();
    view.pending_position.reset();
    view.zoom_anchor.reset();
    view.scroll_momentum = WheelMomentum{};
    view.pending_scroll_y = 0;
}

// Values are told apart by position alone, so the order must stay: count and bytes for thumbnails,
// page images and tiles, then the length of the thumbnail demand and the pending requests.
std::array<std::uint64_t, 8> texture_memory_stats(const DocumentTab& tab) {
    const TextureCounts thumbnails = texture_counts(tab.caches.thumbnails);
    const TextureCounts images = texture_counts(tab.caches.page_images);
    const TextureCounts tiles = texture_counts(tab.caches.page_tiles);
    return {thumbnails.count,
            thumbnails.bytes,
            images.count,
            images.bytes,
            tiles.count,
            tiles.bytes,
            tab.thumbnail_demand.size(),
            tab.caches.pending_requests};
}

}  // namespace ts::ui
