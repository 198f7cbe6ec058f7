#pragma once
// The Combine list page by page: the list's files flattened into one
// sequence of page cells, which page edits (removing and moving page
// cards) work on, and the cells grouped back into files, a file whose
// pages no longer stay together becoming several entries (page runs).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

// One file of the page order. Without a page list it moves as one piece
// (a file that is locked, unreadable, or whose page-range text can't be
// used).
struct PageItem {
    std::optional<std::vector<std::uint64_t>> pages;
    std::uint64_t id = 0;
    std::uint64_t render_key = 0;
    friend bool operator==(const PageItem&, const PageItem&) = default;
};

// One element of the flat page order: a whole file (`whole_file`, only `id`
// used) or one page, addressed as the grid addresses a page card.
struct PageCell {
    bool whole_file = false;
    std::uint64_t render_key = 0;
    std::uint64_t id = 0;
    std::uint64_t slot = 0;  // position in its item's page list
    std::uint64_t page = 0;
    friend bool operator==(const PageCell&, const PageCell&) = default;
};

std::vector<PageCell> flatten_page_items(const std::vector<PageItem>& items);
// Consecutive pages of one file become one item. An item keeps the first
// id of its cells that no earlier item took; otherwise it takes a new id
// from `id_source`. Whole-file cells give back their item unchanged.
std::vector<PageItem> regroup_page_cells(const std::vector<PageCell>& cells,
                                         const std::vector<PageItem>& before,
                                         std::uint64_t& id_source);
// Appends at most one item made of the pending run, and empties the run.
void flush_page_run(std::vector<PageCell>& run, std::set<std::uint64_t>& used,
                    std::uint64_t& id_source, std::vector<PageItem>& result);
std::uint64_t next_counter_value(std::uint64_t& counter);

// An independent copy: texts and lists copied, the file's bytes and page
// sizes shared.
CombineEntry clone_combine_entry(const CombineEntry& entry);

// Every usable file with its page list (a blank text lists every page), so
// that a file taking all its pages can be split like any other.
std::vector<PageItem> page_items_of_list(std::vector<CombineEntry>& files);
// Rebuilds the list from the items: copies of the entries they name (a new
// id copies the first entry of its file), page-range texts written from
// the page lists, expanded files' new runs expanded too.
void apply_page_items(CombineState& combine, const std::vector<PageItem>& items);

// 1-based page numbers, runs going up or down by one written "first-last",
// joined by ", "; empty when the list is every page in order.
std::string page_list_text(const std::vector<std::uint64_t>& pages, std::uint64_t page_count);

// Removes the given page cards (entry id, slot), or moves them as one block
// to a position of the combined page order. False when the list would stay
// as it is; otherwise one undo step, and the list is in the user's order.
bool remove_page_cards(CombineState& combine,
                       const std::set<std::pair<std::uint64_t, std::uint64_t>>& cards);
bool move_page_cards(CombineState& combine,
                     const std::set<std::pair<std::uint64_t, std::uint64_t>>& cards,
                     std::uint64_t target);

// Joins runs of one file that have come to stand side by side (after a move,
// a removal or a sort) into one entry. Records no undo step: it completes the
// change that made them neighbours.
void merge_page_runs(CombineState& combine);

}  // namespace ts::ui
