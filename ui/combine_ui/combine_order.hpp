#pragma once
// The orders of the Combine list: names and paths in natural order, the sort
// by a column of the file table, moving a set of entries to a drop position
// and the keyboard's step one row up or down the page grid.
#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

// Runs of digits compare by their value (leading zeros ignored), other
// characters by their full lower-case forms.
std::weak_ordering natural_compare(std::string_view a, std::string_view b);
// The run of ASCII digits starting at `at` (advanced past it), without its
// leading zeros.
std::string_view take_digit_run(std::string_view text, std::size_t& at);
bool natural_path_less(const std::string& a, const std::string& b);

// An entry with the key of the Warnings column: 0 when it can't be combined
// as it is, 1 when it has notes, 2 otherwise.
struct CombineSortItem {
    CombineEntry entry;
    std::uint8_t warnings_key = 2;
};
// Ties, and entries without a time, go by ascending name in both directions.
bool combine_sort_less(CombineColumn column, bool ascending, const CombineSortItem& a,
                       const CombineSortItem& b);
// Sorts the list stably and remembers the column and the order.
void sort_combine_files(CombineState& combine, CombineColumn column, bool ascending);

// Moves the listed entries, in list order, as one block to the drop
// position (an index of the list as it is); one undo step when the order
// changes, and the list is then in the user's own order.
void move_entries_to(CombineState& combine, const std::set<std::uint64_t>& ids,
                     std::size_t position);

// The list position of the grid cell one row below (or above) `position`;
// none for an empty grid.
std::optional<std::uint64_t> grid_row_step(const std::vector<std::uint64_t>& cells,
                                           std::size_t position, std::uint64_t columns, bool down);

}  // namespace ts::ui
