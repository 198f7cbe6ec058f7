/*
 * Edits the Combine list at the level of single pages. The entries become PageItems, which are
 * flattened to one cell per page; the cells are removed or moved, regrouped into items, and
 * written back as entries with new page-range texts. Entries without a usable page list travel as
 * one whole-file cell. Removing and moving go through apply_edited_cells, which records an undo
 * step only when the items really change, while merge_page_runs writes back without one.
 */
#include "ui/combine_ui/page_order.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {

namespace {

// Whole-file cells never match, so a page edit can't remove or move them, even if a card carries
// their id and slot 0.
bool page_card_in(const PageCell& cell,
                  const std::set<std::pair<std::uint64_t, std::uint64_t>>& cards) {
    return !cell.whole_file && cards.contains({cell.id, cell.slot});
}

// Regroups the edited cells and, when that changes the files, rebuilds
// the list from them as one undo step.
bool apply_edited_cells(CombineState& combine, const std::vector<PageItem>& before,
                        const std::vector<PageCell>& cells) {
    // Ids are drawn from a copy of the counter, so an edit that changes nothing uses none up.
    std::uint64_t id_source = combine.next_entry_id;
    const std::vector<PageItem> after = regroup_page_cells(cells, before, id_source);
    if (after == before) return false;
    combine.next_entry_id = id_source;
    // Has to come before apply_page_items, which moves the old entries out of the state.
    record_combine_undo(combine);
    apply_page_items(combine, after);
    // Cards are named by entry id and slot, and both may differ after the regrouping.
    combine.selected_pages.clear();
    combine.focused_page.reset();
    combine.sort_order = 2;
    return true;
}

}  // namespace

// An item with pages {4, 7} gives slot 0 with page 4 and slot 1 with page 7. The slot, not the
// page, tells cards apart, because a range may take the same page twice.
std::vector<PageCell> flatten_page_items(const std::vector<PageItem>& items) {
    std::vector<PageCell> cells;
    for (const PageItem& item : items) {
        if (!item.pages) {
            cells.push_back({true, item.render_key, item.id, 0, 0});
            continue;
        }
        for (std::uint64_t slot = 0; slot < item.pages->size(); ++slot)
            cells.push_back({false, item.render_key, item.id, slot, (*item.pages)[slot]});
    }
    return cells;
}

std::uint64_t next_counter_value(std::uint64_t& counter) { return counter++; }

// Closes the run as one item and empties it for the next. The item takes the first id in the run
// that no earlier item holds, or else a new one: if entry 7 is split in two by another file, the
// first part stays 7 and the second gets a fresh id.
void flush_page_run(std::vector<PageCell>& run, std::set<std::uint64_t>& used,
                    std::uint64_t& id_source, std::vector<PageItem>& result) {
    if (run.empty()) return;
    const auto free_id =
        std::ranges::find_if(run, [&](const PageCell& cell) { return !used.contains(cell.id); });
    const std::uint64_t id = free_id != run.end() ? free_id->id : next_counter_value(id_source);
    used.insert(id);
    PageItem item{std::vector<std::uint64_t>{}, id, run.front().render_key};
    for (const PageCell& cell : run) item.pages->push_back(cell.page);
    result.push_back(std::move(item));
    run.clear();
}

// Joins neighbouring page cells with the same render_key, whichever entry they came from. Page
// cells with keys A, A, B, A give three items, the last one again for A.
std::vector<PageItem> regroup_page_cells(const std::vector<PageCell>& cells,
                                         const std::vector<PageItem>& before,
                                         std::uint64_t& id_source) {
    std::vector<PageItem> result;
    std::vector<PageCell> run;
    std::set<std::uint64_t> used;
    for (const PageCell& cell : cells) {
        if (cell.whole_file) {
            // A whole file ends the run before it, so pages on either side of it are not joined.
            flush_page_run(run, used, id_source, result);
            const auto item = std::ranges::find(before, cell.id, &PageItem::id);
            if (item == before.end()) continue;
            used.insert(cell.id);
            result.push_back(*item);
            continue;
        }
        if (!run.empty() && run.front().render_key != cell.render_key)
            flush_page_run(run, used, id_source, result);
        run.push_back(cell);
    }
    flush_page_run(run, used, id_source, result);
    return result;
}

CombineEntry clone_combine_entry(const CombineEntry& entry) { return entry; }

// An entry that isn't ready, or whose range fails to parse or takes nothing, keeps pages empty and
// so stays a whole file.
std::vector<PageItem> page_items_of_list(std::vector<CombineEntry>& files) {
    std::vector<PageItem> items;
    for (CombineEntry& entry : files) {
        PageItem item{std::nullopt, entry.id, entry.render_key};
        if (is_ready(entry)) {
            auto pages = taken_page_list(entry);
            if (pages && !pages->empty()) item.pages = std::move(*pages);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Writes 0-based pages as 1-based range text: {0, 1, 2, 5, 4} becomes "1-3, 6-5". An empty list
// must not be passed for a file with pages, since the empty text it gives reads as every page.
std::string page_list_text(const std::vector<std::uint64_t>& pages, std::uint64_t page_count) {
    // Every page in natural order is written as blank text, which taken_page_list reads the same
    // way.
    bool every_page = pages.size() == page_count;
    for (std::uint64_t i = 0; every_page && i < pages.size(); ++i) every_page = pages[i] == i;
    if (every_page) return {};
    std::string text;
    std::size_t start = 0;
    while (start < pages.size()) {
        // A run goes on while each page is one more (or one less) than the
        // page before, in the direction its first two pages set.
        std::size_t end = start + 1;
        // The one is added to the smaller side instead of subtracted, so page 0 can't wrap around
        // in unsigned arithmetic.
        if (end < pages.size() &&
            (pages[end] == pages[start] + 1 || pages[end] + 1 == pages[start])) {
            const bool up = pages[end] > pages[start];
            while (end < pages.size() &&
                   (up ? pages[end] == pages[end - 1] + 1 : pages[end] + 1 == pages[end - 1]))
                ++end;
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(pages[start] + 1);
        if (end - start > 1) text += fmt::format("-{}", pages[end - 1] + 1);
        start = end;
    }
    return text;
}

void apply_page_items(CombineState& combine, const std::vector<PageItem>& items) {
    std::vector<CombineEntry> old = std::move(combine.combine_files);
    // Remembered by render_key, as a part split off under a new id must still be recognised as
    // belonging to an expanded file.
    std::set<std::uint64_t> expanded_keys;
    for (const CombineEntry& entry : old)
        if (combine.expanded_files.contains(entry.id)) expanded_keys.insert(entry.render_key);
    std::vector<CombineEntry> rebuilt;
    for (const PageItem& item : items) {
        // An item with a fresh id has no entry of its own and is built from one with the same
        // render_key.
        auto base = std::ranges::find(old, item.id, &CombineEntry::id);
        if (base == old.end())
            base = std::ranges::find(old, item.render_key, &CombineEntry::render_key);
        if (base == old.end()) continue;
        // Copied, not moved, because several items may be built from the same old entry.
        CombineEntry copy = clone_combine_entry(*base);
        copy.id = item.id;
        if (item.pages) {
            const auto taken = taken_page_list(copy);
            // A text that already takes exactly these pages is kept as typed, for example "1,2,3"
            // instead of "1-3".
            if (!taken || *taken != *item.pages) {
                copy.page_range = page_list_text(*item.pages, copy.page_count);
                copy.selection_cache.reset();
            }
        }
        // Pages dragged out of an expanded file stay page cards.
        if (expanded_keys.contains(copy.render_key)) combine.expanded_files.insert(copy.id);
        rebuilt.push_back(std::move(copy));
    }
    combine.combine_files = std::move(rebuilt);
    // Ids whose entries are gone must leave the selection and the expanded set too.
    std::set<std::uint64_t> present;
    for (const CombineEntry& entry : combine.combine_files) present.insert(entry.id);
    std::erase_if(combine.selection, [&](std::uint64_t id) { return !present.contains(id); });
    std::erase_if(combine.expanded_files, [&](std::uint64_t id) { return !present.contains(id); });
}

// An entry that loses its last page card has no cells left to regroup and so disappears from the
// list.
bool remove_page_cards(CombineState& combine,
                       const std::set<std::pair<std::uint64_t, std::uint64_t>>& cards) {
    if (cards.empty()) return false;
    const std::vector<PageItem> before = page_items_of_list(combine.combine_files);
    std::vector<PageCell> cells = flatten_page_items(before);
    std::erase_if(cells, [&](const PageCell& cell) { return page_card_in(cell, cards); });
    return apply_edited_cells(combine, before, cells);
}

// The target is a position among the cells as they stood before the move, and one past the end
// means the end. The moved cards keep their relative order.
bool move_page_cards(CombineState& combine,
                     const std::set<std::pair<std::uint64_t, std::uint64_t>>& cards,
                     std::uint64_t target) {
    const std::vector<PageItem> before = page_items_of_list(combine.combine_files);
    const std::vector<PageCell> cells = flatten_page_items(before);
    const std::uint64_t at = std::min<std::uint64_t>(target, cells.size());
    std::vector<PageCell> moving;
    std::vector<PageCell> rest;
    std::uint64_t moving_before = 0;
    for (std::uint64_t i = 0; i < cells.size(); ++i) {
        if (page_card_in(cells[i], cards)) {
            moving.push_back(cells[i]);
            if (i < at) ++moving_before;
        } else {
            rest.push_back(cells[i]);
        }
    }
    if (moving.empty()) return false;
    // Cards taken from before the target shift it left. Moving b in a, b, c, d to target 3 gives 3
    // - 1 = 2, so the result is a, c, b, d.
    const std::uint64_t insert_at = std::min<std::uint64_t>(at - moving_before, rest.size());
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insert_at), moving.begin(),
                moving.end());
    return apply_edited_cells(combine, before, rest);
}

// Joins neighbouring entries of the same file: "1-2" followed by "3" of a five-page file becomes
// one entry "1-3" under the first one's id.
void merge_page_runs(CombineState& combine) {
    std::set<std::uint64_t> files;
    for (const CombineEntry& entry : combine.combine_files) files.insert(entry.render_key);
    // As many distinct keys as entries means no file is listed twice, so there is nothing to join.
    if (files.size() == combine.combine_files.size()) return;
    const std::vector<PageItem> before = page_items_of_list(combine.combine_files);
    const std::vector<PageItem> after =
        regroup_page_cells(flatten_page_items(before), before, combine.next_entry_id);
    if (after != before) apply_page_items(combine, after);
}

}  // namespace ts::ui
