/*
 * Carries one action, held as a variant, into the shared CombineState: its file list, selection,
 * expansion, preview or unlock prompt. apply_combine_action drops list changes while a job is set,
 * sends the rest to ActionRunner through std::visit, then settles the selection and the page runs.
 * Files are remembered by id, so handlers look up positions anew. Handlers that edit the file
 * vector themselves record the undo step before touching it.
 */
#include "ui/combine_ui/combine_actions.hpp"

#include <algorithm>
#include <variant>

#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_order.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/combine_ui/page_order.hpp"

namespace ts::ui {

namespace {

using namespace combine_action;

// A missing id and an id no longer in the list both give nullopt, so callers can add a fallback
// with value_or.
std::optional<std::size_t> position_of(const CombineState& combine,
                                       std::optional<std::uint64_t> id) {
    if (!id) return std::nullopt;
    const auto it = std::ranges::find(combine.combine_files, *id, &CombineEntry::id);
    if (it == combine.combine_files.end()) return std::nullopt;
    return static_cast<std::size_t>(it - combine.combine_files.begin());
}

// Points into the vector itself, or is null for an unlisted id. Adding or removing entries can
// leave the pointer dangling, so look the id up again after an edit.
CombineEntry* entry_with_id(CombineState& combine, std::uint64_t id) {
    const auto it = std::ranges::find(combine.combine_files, id, &CombineEntry::id);
    return it == combine.combine_files.end() ? nullptr : &*it;
}

// Selects both ends and everything between, in either direction: 4 to 2 takes positions 2, 3 and
// 4. Both must be positions in the list, as there is no bounds check here; SelectFile and
// MoveFocus see to that. With `keep` the range is added to the selection.
void select_range(CombineState& combine, std::size_t from, std::size_t to, bool keep) {
    if (!keep) combine.selection.clear();
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i)
        combine.selection.insert(combine.combine_files[i].id);
}

// The moved set of a drag: the selection when the dragged file is in it.
std::set<std::uint64_t> dragged_set(const CombineState& combine, std::uint64_t dragged) {
    // Grabbing an unselected file moves that file alone. The set is a copy, so later changes to
    // combine.selection don't reach it.
    if (combine.selection.contains(dragged)) return combine.selection;
    return {dragged};
}

// The page cards of the grid in display order: every card of each
// expanded file, in list order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> visible_page_cards(CombineState& combine) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> cards;
    for (CombineEntry& entry : combine.combine_files) {
        if (!combine.expanded_files.contains(entry.id)) continue;
        const PageSelection selection = page_selection(entry);
        if (!selection) continue;
        for (std::uint64_t slot = 0; slot < selection->count; ++slot)
            cards.emplace_back(entry.id, slot);
    }
    return cards;
}

template <typename... Kinds>
bool is_any_of(const CombineAction& action) {
    return (std::holds_alternative<Kinds>(action.kind) || ...);
}

// The actions that change the list itself, not only what is selected,
// expanded or previewed.
bool changes_list(const CombineAction& action) {
    // A new kind that edits the list belongs here too; left out, it would run while a job is set.
    return is_any_of<MoveUp, MoveDown, Remove, RemoveFile, Unlock, SortBy, MoveFiles, DropOnFile,
                     RemovePages, MovePages>(action);
}

void open_preview(CombineState& combine, std::uint64_t id, std::uint64_t slot) {
    combine.preview = CombinePreview{id, slot};
}

// One overload per action kind, picked by std::visit; a kind without an overload doesn't compile.
// The operators are const yet change the state, since the struct holds only a reference to it.
struct ActionRunner {
    CombineState& combine;

    void operator()(const SelectAll&) const {
        combine.selected_pages.clear();
        combine.selection.clear();
        for (const CombineEntry& entry : combine.combine_files) combine.selection.insert(entry.id);
    }

    void operator()(const MoveFocus& move) const {
        combine.selected_pages.clear();
        const std::vector<CombineEntry>& files = combine.combine_files;
        if (files.empty()) return;
        const std::size_t last = files.size() - 1;
        // A step of 0 would make `last % step` below divide by zero.
        const std::uint64_t step = std::max<std::uint64_t>(move.step, 1);
        std::size_t target = move.forward ? 0 : last;
        if (const auto at = position_of(combine, combine.focused_entry)) {
            target = *at;
            const std::vector<std::uint64_t>& cells = combine.grid_cell_entries;
            // The cells hold list positions. More cells than files means some position is
            // repeated, so a grid row can't be counted in list positions.
            if (step >= 2 && cells.size() > files.size()) {
                // Expanded files: one grid row away in the cells as laid out.
                const auto own = std::ranges::find(cells, *at);
                std::size_t cell = static_cast<std::size_t>(own - cells.begin());
                // Going forward leaves from the file's last cell, going back from its first. With
                // cells 0,1,1,1,2 and the focus on 1, `cell` becomes 3 forward and stays 1
                // backward.
                if (move.forward && own != cells.end()) {
                    while (cell + 1 < cells.size() && cells[cell + 1] == *at) ++cell;
                }
                // A focused file without a cell, or a row step without a result, leaves the focus
                // where it is.
                if (own != cells.end()) {
                    target = static_cast<std::size_t>(
                        grid_row_step(cells, cell, step, move.forward).value_or(*at));
                }
            } else if (move.forward) {
                // `last - last % step` is the first position of the last row. With 8 files in 3
                // columns it is 7 - 1 = 6: from 5 the step to 8 is cut to 7, while 6 and 7 stay
                // put.
                if (*at < last - last % step) target = std::min<std::size_t>(*at + step, last);
            } else if (*at >= step) {
                target = *at - step;
            }
        }
        target = std::min(target, last);
        const std::uint64_t id = files[target].id;
        if (move.extend) {
            // The anchor isn't moved, so the range shrinks again when the focus turns back toward
            // it. Without an anchor only the target is selected.
            const std::size_t anchor =
                position_of(combine, combine.selection_anchor).value_or(target);
            select_range(combine, anchor, target, false);
        } else {
            combine.selection = {id};
            combine.selection_anchor = id;
        }
        combine.focused_entry = id;
        combine.reveal_entry = id;
    }

    void operator()(const MoveUp&) const {
        std::vector<CombineEntry>& files = combine.combine_files;
        // A move is possible only if some selected file has an unselected one above it. Checking
        // first keeps a move without effect from adding an undo step or marking the list unsorted.
        bool unselected_above = false;
        bool movable = false;
        for (const CombineEntry& entry : files) {
            const bool selected = combine.selection.contains(entry.id);
            if (selected && unselected_above) movable = true;
            if (!selected) unselected_above = true;
        }
        if (!movable) return;
        record_combine_undo(combine);
        // The pass has to run top down. In X,A,B with A and B selected it gives A,X,B and then
        // A,B,X; bottom up, B would meet the selected A above it and be left behind.
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (combine.selection.contains(files[i].id) &&
                !combine.selection.contains(files[i - 1].id))
                std::swap(files[i], files[i - 1]);
        }
        // The list no longer follows a column. With a value other than 1 here, the next SortBy
        // sorts ascending.
        combine.sort_order = 2;
    }

    void operator()(const MoveDown&) const {
        std::vector<CombineEntry>& files = combine.combine_files;
        bool selected_above = false;
        bool movable = false;
        for (const CombineEntry& entry : files) {
            const bool selected = combine.selection.contains(entry.id);
            if (!selected && selected_above) movable = true;
            if (selected) selected_above = true;
        }
        if (!movable) return;
        record_combine_undo(combine);
        // The mirror of MoveUp, so it runs from the bottom. `movable` implies at least two files,
        // so size() - 1 can't wrap around.
        for (std::size_t i = files.size() - 1; i >= 1; --i) {
            if (combine.selection.contains(files[i - 1].id) &&
                !combine.selection.contains(files[i].id))
                std::swap(files[i], files[i - 1]);
        }
        combine.sort_order = 2;
    }

    void operator()(const Remove&) const {
        std::vector<CombineEntry>& files = combine.combine_files;
        if (combine.selection.empty() && !combine.selected_pages.empty()) {
            remove_page_cards(combine, combine.selected_pages);
            return;
        }
        const auto first = std::ranges::find_if(
            files, [&](const CombineEntry& entry) { return combine.selection.contains(entry.id); });
        if (first == files.end()) return;
        // Everything before the first removed file stays, so this index then holds the next file
        // kept. Removing B, C and E from A to F gives index 1, which becomes D. If nothing is left
        // after it, the new last file is taken.
        const auto position = static_cast<std::size_t>(first - files.begin());
        record_combine_undo(combine);
        std::erase_if(
            files, [&](const CombineEntry& entry) { return combine.selection.contains(entry.id); });
        combine.selection.clear();
        if (files.empty()) {
            combine.selection_anchor.reset();
            combine.focused_entry.reset();
            return;
        }
        const std::uint64_t now = files[std::min(position, files.size() - 1)].id;
        combine.selection = {now};
        combine.selection_anchor = now;
        combine.focused_entry = now;
    }

    void operator()(const RemoveFile& remove) const {
        // Returning before the undo step is recorded keeps an unknown id out of the history.
        // Unlike Remove, no neighbour is selected in place of the removed file.
        if (!entry_with_id(combine, remove.entry_id)) return;
        record_combine_undo(combine);
        std::erase_if(combine.combine_files,
                      [&](const CombineEntry& entry) { return entry.id == remove.entry_id; });
        combine.selection.erase(remove.entry_id);
        if (combine.selection_anchor == remove.entry_id) combine.selection_anchor.reset();
        if (combine.focused_entry == remove.entry_id) combine.focused_entry.reset();
    }

    void operator()(const RemovePages& remove) const {
        if (remove.page) {
            remove_page_cards(combine, {*remove.page});
        } else {
            remove_page_cards(combine, combine.selected_pages);
        }
    }

    void operator()(const MovePages& move) const {
        // The target belongs to the list as it was at that revision; in a changed list it could
        // mean another place.
        if (move.list_revision != combine.list_revision) return;
        const std::pair<std::uint64_t, std::uint64_t> dragged{move.entry_id, move.slot};
        if (combine.selected_pages.contains(dragged)) {
            move_page_cards(combine, combine.selected_pages, move.target);
        } else {
            move_page_cards(combine, {dragged}, move.target);
        }
    }

    void operator()(const SelectPage& select) const {
        const std::pair<std::uint64_t, std::uint64_t> card{select.entry_id, select.slot};
        // Needed before any card is selected: with a file still selected, apply_combine_action
        // would empty selected_pages again.
        combine.selection.clear();
        combine.focused_entry = select.entry_id;
        // focused_page is the anchor, and a range leaves it alone, so the next shift-click extends
        // from the same card. If either card isn't among the visible ones, shift is ignored and
        // the click is handled below.
        if (select.modifiers.shift && combine.focused_page) {
            const auto cards = visible_page_cards(combine);
            const auto from = std::ranges::find(cards, *combine.focused_page);
            const auto to = std::ranges::find(cards, card);
            if (from != cards.end() && to != cards.end()) {
                if (!select.modifiers.command) combine.selected_pages.clear();
                // min and max put the two cards in display order, and + 1 includes the later one.
                // Both were found, so it can't pass the end.
                combine.selected_pages.insert(std::min(from, to), std::max(from, to) + 1);
                return;
            }
        }
        if (!select.modifiers.command) {
            combine.selected_pages = {card};
        } else if (!combine.selected_pages.erase(card)) {
            combine.selected_pages.insert(card);
        }
        combine.focused_page = card;
    }

    void operator()(const SetAllExpanded& set) const {
        if (!set.expanded) {
            combine.expanded_files.clear();
            combine.reveal_entry = combine.focused_entry;
            return;
        }
        // The set is built anew, so files that no longer qualify drop out of it.
        combine.expanded_files.clear();
        for (CombineEntry& entry : combine.combine_files) {
            if (is_expandable(entry)) combine.expanded_files.insert(entry.id);
        }
    }

    void operator()(const SetExpanded& set) const {
        CombineEntry* entry = entry_with_id(combine, set.entry_id);
        if (!set.expanded) {
            combine.expanded_files.erase(set.entry_id);
            combine.reveal_entry = set.entry_id;
        } else if (entry) {
            combine.expanded_files.insert(set.entry_id);
        }
    }

    void operator()(const SelectFile& select) const {
        if (select.position >= combine.combine_files.size()) return;
        const std::uint64_t id = combine.combine_files[select.position].id;
        if (select.modifiers.shift) {
            const std::size_t anchor =
                position_of(combine, combine.selection_anchor).value_or(select.position);
            select_range(combine, anchor, select.position, select.modifiers.command);
        } else {
            if (!select.modifiers.command) {
                combine.selection = {id};
            } else if (!combine.selection.erase(id)) {
                combine.selection.insert(id);
            }
            // This holds even when a command click has just deselected the file: the next shift
            // range starts there.
            combine.selection_anchor = id;
        }
        combine.focused_entry = id;
    }

    void operator()(const Unlock& unlock) const {
        std::vector<std::uint64_t> ids;
        const std::vector<CombineEntry>& files = combine.combine_files;
        // A row outside the selection becomes the selection and is the only file asked about. With
        // a selected row, or no row in the list, the locked files of the whole selection are
        // collected in list order.
        if (unlock.position && *unlock.position < files.size() &&
            !combine.selection.contains(files[*unlock.position].id)) {
            const CombineEntry& entry = files[*unlock.position];
            combine.selection = {entry.id};
            combine.selection_anchor = entry.id;
            combine.focused_entry = entry.id;
            if (is_locked(entry)) ids.push_back(entry.id);
        } else {
            for (const CombineEntry& entry : files) {
                if (combine.selection.contains(entry.id) && is_locked(entry))
                    ids.push_back(entry.id);
            }
        }
        open_unlock_prompt(combine, std::move(ids), unlock.anchor);
    }

    void operator()(const PreviewFile& preview) const {
        if (entry_with_id(combine, preview.entry_id)) open_preview(combine, preview.entry_id, 0);
    }

    void operator()(const PreviewPage& preview) const {
        if (entry_with_id(combine, preview.entry_id))
            open_preview(combine, preview.entry_id, preview.slot);
    }

    void operator()(const PreviewFocused&) const {
        std::optional<std::uint64_t> file;
        // The focused file counts only while it is selected; otherwise the first selected file in
        // list order is taken.
        if (combine.focused_entry && combine.selection.contains(*combine.focused_entry)) {
            file = combine.focused_entry;
        } else {
            for (const CombineEntry& entry : combine.combine_files) {
                if (combine.selection.contains(entry.id)) {
                    file = entry.id;
                    break;
                }
            }
        }
        std::optional<std::pair<std::uint64_t, std::uint64_t>> page;
        if (combine.focused_card && combine.selected_pages.contains(*combine.focused_card)) {
            page = combine.focused_card;
        } else if (!combine.selected_pages.empty()) {
            page = *combine.selected_pages.begin();
        }
        if (!file && page) file = page->first;
        if (!file) return;
        const CombineEntry* entry = entry_with_id(combine, *file);
        // Stricter than PreviewFile and PreviewPage, which only need the id to be listed: here the
        // file must also be ready and have page sizes.
        if (!entry || !is_ready(*entry) || !entry->page_sizes || entry->page_sizes->empty()) return;
        std::uint64_t slot = 0;
        if (combine.focused_card) {
            if (combine.focused_card->first == *file) slot = combine.focused_card->second;
        } else if (page && page->first == *file) {
            slot = page->second;
        }
        open_preview(combine, *file, slot);
    }

    void operator()(const SortBy& sort) const {
        record_combine_undo(combine);
        // sort_order 1 stands for ascending, so only a repeated click on a column sorted that way
        // turns it round. Clicking on gives up, down, up; another column starts ascending.
        const bool descending = combine.sort_column == static_cast<std::uint8_t>(sort.column) &&
                                combine.sort_order == 1;
        sort_combine_files(combine, sort.column, !descending);
    }

    void operator()(const MoveFiles& move) const {
        if (move.list_revision != combine.list_revision || !entry_with_id(combine, move.entry_id))
            return;
        move_entries_to(combine, dragged_set(combine, move.entry_id), move.position);
    }

    void operator()(const DropOnFile& drop) const {
        const std::vector<CombineEntry>& files = combine.combine_files;
        if (drop.from >= files.size() || drop.onto >= files.size()) return;
        const std::set<std::uint64_t> moved = dragged_set(combine, files[drop.from].id);
        if (moved.contains(files[drop.onto].id)) return;
        // A drop from above lands after the target, one from below lands before it. In five rows,
        // 1 onto 4 inserts at 5 and 3 onto 0 inserts at 0, both counted before the files are taken
        // out.
        move_entries_to(combine, moved, drop.from < drop.onto ? drop.onto + 1 : drop.onto);
    }
};

}  // namespace

bool shows_page_cards(const CombineEntry& entry, const PageSelection& selection) {
    // The order of the checks matters: `selection` may hold no result, so its count is read only
    // after that test.
    return is_ready(entry) && selection && selection->count >= 1 &&
           selection->count <= kMostExpandedPages;
}

bool is_expandable(CombineEntry& entry) {
    const PageSelection selection = page_selection(entry);
    return shows_page_cards(entry, selection) && selection->count >= 2;
}

// Selecting, expanding and previewing still work while a job is set; list changes are dropped
// then, not queued for later.
void apply_combine_action(CombineState& combine, const CombineAction& action) {
    // The combine running on its worker was handed the list as it is.
    if (combine.job && changes_list(action)) return;
    std::visit(ActionRunner{combine}, action.kind);
    // Files and pages are never selected at once.
    if (!combine.selection.empty()) {
        // Clearing the focused page as well keeps a later shift-click from extending a range from
        // a card of the earlier page selection.
        combine.selected_pages.clear();
        combine.focused_page.reset();
    }
    // Page-card actions keep the runs as their own regrouping left them.
    if (!combine.job && !is_any_of<SelectPage, MovePages, RemovePages>(action))
        merge_page_runs(combine);
}

}  // namespace ts::ui
