/*
 * Compares text by walking two strings in step, taking either a whole digit run or one lower-cased
 * character from each side, and builds the list orders on that comparison. Column sorting wraps
 * the entries with a precomputed warnings key, sorts them and puts them back. Moving entries
 * computes the wanted id order first and touches the list when that order differs. Both leave
 * their mark in the sort_order field: 0 for descending, 1 for ascending, 2 after a move.
 */
#include "ui/combine_ui/combine_order.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The next character of the text (U+FFFD for a broken sequence) as its full
// lower-case mapping: one to three code points.
struct LowerChar {
    std::array<UChar32, 3> points{};
    std::size_t count = 0;
    // Compares the first count points of each side, so unused slots don't take part and a mapping
    // that is a prefix of a longer one is less.
    friend std::weak_ordering operator<=>(const LowerChar& a, const LowerChar& b) {
        return std::lexicographical_compare_three_way(a.points.begin(), a.points.begin() + a.count,
                                                      b.points.begin(), b.points.begin() + b.count);
    }
};

// Needs at < text.size(), as it reads text[at] unchecked. It moves at past the whole character,
// which is what lets natural_compare's loop end.
LowerChar next_lower_char(std::string_view text, std::size_t& at) {
    LowerChar lower;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        ++at;
        lower.points[0] = byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
        lower.count = 1;
        return lower;
    }
    std::int32_t offset = static_cast<std::int32_t>(at);
    UChar32 point = 0;
    U8_NEXT(text.data(), offset, static_cast<std::int32_t>(text.size()), point);
    at = static_cast<std::size_t>(offset);
    // U8_NEXT gives a negative value for a broken sequence. It must be replaced before the UTF-16
    // step below, which can't encode a negative value.
    if (point < 0) point = 0xFFFD;
    UChar source[2];
    std::int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, point);
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = u_strToLower(mapped, 8, source, source_length, "", &status);
    // If the mapping fails or comes back empty, the character stands for itself, so count is at
    // least 1.
    if (U_FAILURE(status) || length <= 0) {
        lower.points[0] = point;
        lower.count = 1;
        return lower;
    }
    for (std::int32_t i = 0; i < length && lower.count < lower.points.size();) {
        UChar32 unit = 0;
        U16_NEXT(mapped, i, length, unit);
        lower.points[lower.count++] = unit;
    }
    return lower;
}

// Expects runs without leading zeros: then the longer run is the larger number, and runs of equal
// length order as text. "2" against "10" is decided by size, 1 < 2. No run is converted to an
// integer, so long ones can't overflow.
std::weak_ordering compare_digit_runs(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? std::weak_ordering::less : std::weak_ordering::greater;
    const int order = a.compare(b);
    if (order != 0) return order < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

// Takes a mutable entry, so the comparator, which sees const items, can't call it;
// sort_combine_files computes the key up front.
std::uint8_t warnings_key_of(CombineEntry& entry) {
    if (entry.problem || !page_selection(entry)) return 0;
    return entry.notes.empty() ? 2 : 1;
}

template <typename T>
std::weak_ordering compare_keys(const T& a, const T& b) {
    if (a < b) return std::weak_ordering::less;
    if (b < a) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

std::uint64_t sort_size_of(const CombineEntry& entry) {
    return entry.pdf_bytes ? entry.pdf_bytes->size() : 0;
}

}  // namespace

std::string_view take_digit_run(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && is_ascii_digit(text[at])) ++at;
    // Skips the zeros inside the run: "a0070b" from index 1 ends with at = 5 and first = 3, giving
    // "70". A run of zeros gives an empty view, which compares below any other number.
    std::size_t first = start;
    while (first < at && text[first] == '0') ++first;
    return text.substr(first, at - first);
}

std::weak_ordering natural_compare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        // The text that ends first is less, as "Report" is before "report2".
        if (i >= a.size())
            return j >= b.size() ? std::weak_ordering::equivalent : std::weak_ordering::less;
        if (j >= b.size()) return std::weak_ordering::greater;
        // Digit runs are taken when both sides stand at a digit. A digit against another character
        // compares by code point, so "5" is before "a".
        if (is_ascii_digit(a[i]) && is_ascii_digit(b[j])) {
            const std::string_view run_a = take_digit_run(a, i);
            const std::string_view run_b = take_digit_run(b, j);
            const std::weak_ordering order = compare_digit_runs(run_a, run_b);
            if (order != 0) return order;
            continue;
        }
        const LowerChar ca = next_lower_char(a, i);
        const LowerChar cb = next_lower_char(b, j);
        const std::weak_ordering order = ca <=> cb;
        if (order != 0) return order;
    }
}

bool natural_path_less(const std::string& a, const std::string& b) {
    return natural_compare(a, b) < 0;
}

bool combine_sort_less(CombineColumn column, bool ascending, const CombineSortItem& a,
                       const CombineSortItem& b) {
    const CombineEntry& x = a.entry;
    const CombineEntry& y = b.entry;
    const auto by_name = [&] { return natural_compare(x.name, y.name) < 0; };
    std::weak_ordering order = std::weak_ordering::equivalent;
    switch (column) {
        case CombineColumn::Name:
            order = natural_compare(x.name, y.name);
            break;
        case CombineColumn::Pages:
            order = compare_keys(x.page_count, y.page_count);
            break;
        case CombineColumn::Size:
            order = compare_keys(sort_size_of(x), sort_size_of(y));
            break;
        case CombineColumn::Modified:
            // Returns without looking at ascending, which keeps entries without a time last in
            // both directions.
            if (x.modified.has_value() != y.modified.has_value()) return x.modified.has_value();
            if (!x.modified) return by_name();
            order = compare_keys(*x.modified, *y.modified);
            break;
        case CombineColumn::Warnings:
            order = compare_keys(a.warnings_key, b.warnings_key);
            break;
    }
    // Descending asks for order > 0 instead of negating "less", so equal keys don't count as less
    // and the order stays strict.
    if (order != 0) return ascending ? order < 0 : order > 0;
    return by_name();
}

void sort_combine_files(CombineState& combine, CombineColumn column, bool ascending) {
    std::vector<CombineSortItem> items;
    items.reserve(combine.combine_files.size());
    for (CombineEntry& entry : combine.combine_files) {
        // The key has to be read before the entry is moved out on the next line.
        const std::uint8_t key = warnings_key_of(entry);
        items.push_back({std::move(entry), key});
    }
    std::ranges::stable_sort(items, [&](const CombineSortItem& a, const CombineSortItem& b) {
        return combine_sort_less(column, ascending, a, b);
    });
    combine.combine_files.clear();
    for (CombineSortItem& item : items) combine.combine_files.push_back(std::move(item.entry));
    combine.sort_column = static_cast<std::uint8_t>(column);
    combine.sort_order = ascending ? 1 : 0;
}

void move_entries_to(CombineState& combine, const std::set<std::uint64_t>& ids,
                     std::size_t position) {
    std::vector<CombineEntry>& files = combine.combine_files;
    position = std::min(position, files.size());
    std::vector<std::uint64_t> moved;
    std::vector<std::uint64_t> rest;
    std::size_t before = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (ids.contains(files[i].id)) {
            moved.push_back(files[i].id);
            if (i < position) ++before;
        } else {
            rest.push_back(files[i].id);
        }
    }
    if (moved.empty()) return;
    // Entries taken out ahead of the drop point shift it left. Moving b and d of a..e to position
    // 3 gives before = 1 and at = 2, so the list becomes a,c,b,d,e.
    const std::size_t at = std::min(position - before, rest.size());
    std::vector<std::uint64_t> order(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(at));
    order.insert(order.end(), moved.begin(), moved.end());
    order.insert(order.end(), rest.begin() + static_cast<std::ptrdiff_t>(at), rest.end());
    const bool unchanged = std::ranges::equal(order, files, {}, {}, &CombineEntry::id);
    if (unchanged) return;
    // Recorded after the unchanged check and before the sort, so the undo step holds the old order
    // and a move without effect leaves none.
    record_combine_undo(combine);
    std::unordered_map<std::uint64_t, std::size_t> new_index;
    for (std::size_t i = 0; i < order.size(); ++i) new_index.emplace(order[i], i);
    std::ranges::stable_sort(files, {}, [&](const CombineEntry& entry) {
        const auto it = new_index.find(entry.id);
        return it == new_index.end() ? order.size() : it->second;
    });
    combine.selection = std::set<std::uint64_t>(moved.begin(), moved.end());
    combine.sort_order = 2;
}

std::optional<std::uint64_t> grid_row_step(const std::vector<std::uint64_t>& cells,
                                           std::size_t position, std::uint64_t columns, bool down) {
    // Must come first: size() - 1 would wrap around for an empty grid.
    if (cells.empty()) return std::nullopt;
    const std::uint64_t last = cells.size() - 1;
    const std::uint64_t step = std::max<std::uint64_t>(columns, 1);
    std::uint64_t at = std::min<std::uint64_t>(position, last);
    if (down) {
        // last - last % step is the first cell of the bottom row. With 7 cells in 3 columns that
        // is 6, so a step down from 4 aims at 7 and is clamped to 6, while 6 itself stays.
        if (at < last - last % step) at = std::min(at + step, last);
    } else if (at >= step) {
        at -= step;
    }
    return cells[at];
}

}  // namespace ts::ui
