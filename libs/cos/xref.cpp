/*
 * Answers which entry is in force for an object number and which numbers are in use. An XrefIndex
 * is either an XrefMap, a sorted list of items searched directly, or XrefSections, whose rows are
 * decoded from the file or from stream data when asked for. XrefMapBuilder collects entries in any
 * order and finish turns them into a map; merge_newest_first joins several maps. In sections, a
 * lookup goes from xref_entry through lookup_xref_stream_entry to subsection_entry, and the first
 * section with an answer decides.
 */
#include "cos/xref.hpp"

#include <algorithm>
#include <queue>

#include "cos/xref_table.hpp"

namespace ts::cos {

XrefEntry XrefMap::Item::entry() const {
    switch (kind) {
        case XrefEntry::Kind::Free:
            return XrefEntry::free(generation);
        case XrefEntry::Kind::InUse:
            return XrefEntry::in_use(value, generation);
        case XrefEntry::Kind::Compressed:
            break;
    }
    // A compressed entry keeps its stream number in the upper 32 bits and its index in the lower
    // 32; the second cast drops the upper half.
    return XrefEntry::compressed(static_cast<std::uint32_t>(value >> 32),
                                 static_cast<std::uint32_t>(value));
}

// The reverse of entry(). Stream 5 with index 2 is packed as 5 * 2^32 + 2 = 21474836482. A free
// entry has only a generation, so no value is set for it.
XrefMap::Item XrefMap::Item::of(std::uint32_t number, const XrefEntry& entry) {
    Item item;
    item.number = number;
    item.kind = entry.kind;
    item.generation = entry.generation;
    if (entry.kind == XrefEntry::Kind::InUse) item.value = entry.offset;
    if (entry.kind == XrefEntry::Kind::Compressed) {
        item.value = (std::uint64_t{entry.stream} << 32) | entry.index;
    }
    return item;
}

// The binary search needs items_ sorted by number. A free entry is returned as such; nullopt means
// that the number is not listed at all.
std::optional<XrefEntry> XrefMap::find(std::uint32_t number) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), number,
                               [](const Item& item, std::uint32_t n) { return item.number < n; });
    if (it == items_.end() || it->number != number) return std::nullopt;
    return it->entry();
}

// The flag survives only strictly rising numbers. A repeated number clears it too, which sends
// finish down the path that removes duplicates.
void XrefMapBuilder::add(std::uint32_t number, const XrefEntry& entry) {
    if (!items_.empty() && items_.back().number >= number) ascending_ = false;
    items_.push_back(XrefMap::Item::of(number, entry));
}

// Drops get even sequence numbers and duplicates found in finish get odd ones, so both kinds sort
// into order of arrival. After three adds a drop has 6, between item 2 (5) and item 3 (7).
void XrefMapBuilder::drop(std::uint32_t number) {
    dropped_.emplace_back(2 * std::uint64_t{items_.size()}, number);
}

// Consumes the builder, whose items are moved out. When numbers only rose there are no duplicates,
// and the drops already stand in call order, so nothing needs sorting.
XrefMapBuilder::Result XrefMapBuilder::finish() && {
    Result result;
    if (ascending_) {
        result.map = XrefMap(std::move(items_));
    } else {
        std::vector<std::uint32_t> order(items_.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        // Stability keeps equal numbers in the order they were added, so the first one added is
        // the one kept below.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return items_[a].number < items_[b].number;
        });
        std::vector<XrefMap::Item> unique;
        unique.reserve(items_.size());
        // A later entry for a kept number is reported as dropped only if it differs; an exact
        // repeat disappears silently.
        for (std::uint32_t i : order) {
            const XrefMap::Item& item = items_[i];
            if (unique.empty() || unique.back().number != item.number) {
                unique.push_back(item);
            } else if (unique.back().entry() != item.entry()) {
                dropped_.emplace_back(2 * std::uint64_t{i} + 1, item.number);
            }
        }
        items_ = {};
        // Duplicates were found in order of number, not of arrival, so the list has to be put back
        // in sequence.
        std::stable_sort(dropped_.begin(), dropped_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        unique.shrink_to_fit();
        result.map = XrefMap(std::move(unique));
    }
    result.dropped.reserve(dropped_.size());
    for (const auto& [sequence, number] : dropped_) result.dropped.push_back(number);
    return result;
}

// The maps must be given newest first, because position decides between equal numbers. Each map
// must itself be sorted without repeats, as the merge looks only at its next item.
XrefMap merge_newest_first(std::vector<XrefMap> maps) {
    if (maps.empty()) return {};
    if (maps.size() == 1) return std::move(maps.front());
    std::size_t total = 0;
    for (const XrefMap& map : maps) total += map.size();
    // A heap over (number, map position): the smallest number comes first and,
    // for equal numbers, the newest map.
    using Head = std::pair<std::uint32_t, std::size_t>;
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<std::size_t> cursor(maps.size(), 0);
    for (std::size_t m = 0; m < maps.size(); ++m) {
        if (!maps[m].empty()) heads.emplace(maps[m].items().front().number, m);
    }
    std::vector<XrefMap::Item> merged;
    merged.reserve(total);
    while (!heads.empty()) {
        auto [number, m] = heads.top();
        heads.pop();
        // A number already taken came from a newer map, so this older item is skipped. With {3, 7}
        // before {3, 5}, the result is 3 from the first map, then 5, then 7. A free entry wins in
        // the same way and hides an older one in use.
        if (merged.empty() || merged.back().number != number) {
            merged.push_back(maps[m].items()[cursor[m]]);
        }
        // The cursor moves on even when the item was skipped; each map has at most one head in the
        // heap.
        if (++cursor[m] < maps[m].size()) heads.emplace(maps[m].items()[cursor[m]].number, m);
    }
    merged.shrink_to_fit();
    return XrefMap(std::move(merged));
}

// Bytes 01 2C give 300. A field cut off by the end of the data yields the bytes that are there,
// and of a field wider than eight bytes the last eight remain, since earlier ones are shifted out.
std::uint64_t read_be_field(std::span<const std::uint8_t> bytes, std::size_t at,
                            std::uint64_t width, std::uint64_t fallback) {
    if (width == 0) return fallback;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width && at + i < bytes.size(); ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Values too large for their field are held at its maximum, because a plain cast would wrap:
// generation 65536 would become 0. An in-use row with offset 0 and a row of unknown type give no
// entry.
std::optional<XrefEntry> stream_row_fields_entry(std::uint64_t type, std::uint64_t f2,
                                                 std::uint64_t f3) {
    switch (type) {
        case 0:
            return XrefEntry::free(static_cast<std::uint16_t>(std::min<std::uint64_t>(f3, 65535)));
        case 1:
            if (f2 == 0) return std::nullopt;
            return XrefEntry::in_use(f2,
                                     static_cast<std::uint16_t>(std::min<std::uint64_t>(f3, 65535)));
        case 2:
            return XrefEntry::compressed(
                static_cast<std::uint32_t>(std::min<std::uint64_t>(f2, 4294967295u)),
                static_cast<std::uint32_t>(std::min<std::uint64_t>(f3, 4294967295u)));
        default:
            return std::nullopt;
    }
}

namespace {

std::optional<XrefEntry> stream_row_entry(const XrefSectionPart& part, std::uint64_t position) {
    const Bytes& data = *part.data;
    std::uint64_t width = part.w1 + part.w2 + part.w3;
    // Comparing position with the size first keeps the subtraction from wrapping; adding position
    // and width instead could overflow.
    if (position > data.size() || data.size() - position < width) return std::nullopt;
    // With no type field the row counts as type 1, in use; the other two fields default to 0.
    return stream_row_fields_entry(read_be_field(data, position, part.w1, 1),
                                   read_be_field(data, position + part.w1, part.w2, 0),
                                   read_be_field(data, position + part.w1 + part.w2, part.w3, 0));
}

}  // namespace

std::optional<XrefEntry> subsection_entry(const XrefSectionPart& part, const XrefSubsection& sub,
                                          std::uint64_t k, FileSpan file) {
    if (k >= sub.count) return std::nullopt;
    // Rules out overflow in the next line: if k is at most (max - position) / stride, position + k
    // * stride fits. Stride 0 is tested first to avoid dividing by it.
    if (sub.stride != 0 && k > (UINT64_MAX - sub.position) / sub.stride) return std::nullopt;
    std::uint64_t position = sub.position + k * sub.stride;
    if (part.data) return stream_row_entry(part, position);
    return table_entry_at(file, position);
}

// A table's declared count is taken as it stands, while a stream's is limited to the whole rows
// its data can hold. 100 bytes from position 0 with stride 7 give 14 rows, even if 1000 are
// declared.
std::uint64_t listed_rows(const XrefSectionPart& part, const XrefSubsection& sub) {
    if (!part.data) return sub.count;
    std::uint64_t size = part.data->size();
    std::uint64_t rows =
        sub.position <= size && sub.stride != 0 ? (size - sub.position) / sub.stride : 0;
    return std::min<std::uint64_t>(sub.count, rows);
}

std::optional<XrefEntry> lookup_xref_stream_entry(const XrefSectionPart& part,
                                                  std::uint32_t number, FileSpan file) {
    const auto& subs = part.subsections;
    // Needs subsections sorted by first number. The one before the first that starts beyond the
    // number is the only candidate: with starts 0 and 10, number 12 is row 2 of the second. A
    // number in a gap fails the count test in subsection_entry.
    auto it = std::upper_bound(subs.begin(), subs.end(), number,
                               [](std::uint32_t n, const XrefSubsection& s) { return n < s.first; });
    if (it == subs.begin()) return std::nullopt;
    const XrefSubsection& sub = *std::prev(it);
    return subsection_entry(part, sub, number - sub.first, file);
}

std::optional<XrefEntry> xref_entry(const XrefIndex& index, std::uint32_t number, FileSpan file) {
    if (const auto* map = std::get_if<XrefMap>(&index)) return map->find(number);
    for (const XrefSection& section : std::get<XrefSections>(index).sections) {
        auto entry = lookup_xref_stream_entry(section.primary, number, file);
        // The hybrid part is asked when the primary has nothing or says free, and its answer then
        // replaces the primary's. If it has none, a free entry stands.
        if ((!entry || entry->kind == XrefEntry::Kind::Free) && section.hybrid) {
            if (auto hybrid = lookup_xref_stream_entry(*section.hybrid, number, file)) {
                entry = hybrid;
            }
        }
        // A free entry ends the search too, so an object freed in an earlier section of the list
        // is not revived by a later one.
        if (entry) return entry;
    }
    return std::nullopt;
}

// Appends numbers as listed, repeats and free ones included; a number past 32 bits wraps. The
// caller has to filter them.
void listed_numbers(const XrefSectionPart& part, std::vector<std::uint32_t>& out) {
    for (const XrefSubsection& sub : part.subsections) {
        const std::uint64_t count = listed_rows(part, sub);
        for (std::uint64_t i = 0; i < count; ++i) {
            out.push_back(static_cast<std::uint32_t>(sub.first + i));
        }
    }
}

namespace {

// A lone table or stream is in force for every number it lists: its rows
// are read in order, each once, rather than looked up number by number.
std::vector<std::uint32_t> lone_part_numbers(const XrefIndex& index, const XrefSectionPart& part,
                                             FileSpan file) {
    // Counted beforehand only to reserve the space once. listed_rows limits a stream's rows to its
    // data, so a huge declared count does not by itself cause a huge reservation there.
    std::uint64_t listed = 0;
    for (const XrefSubsection& sub : part.subsections) listed += listed_rows(part, sub);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(static_cast<std::size_t>(listed));
    for (const XrefSubsection& sub : part.subsections) {
        const std::uint64_t count = listed_rows(part, sub);
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto number = static_cast<std::uint32_t>(sub.first + i);
            // A number past 32 bits wraps: the entry in force is the wrapped one's.
            const std::optional<XrefEntry> entry = sub.first + i <= UINT32_MAX
                                                       ? subsection_entry(part, sub, i, file)
                                                       : xref_entry(index, number, file);
            if (entry && entry->kind != XrefEntry::Kind::Free) numbers.push_back(number);
        }
    }
    return numbers;
}

}  // namespace

// Returns the numbers whose entry in force is not free. A map gives them in ascending order and a
// lone part in row order; with several parts they are collected, sorted and then looked up.
std::vector<std::uint32_t> xref_object_numbers(const XrefIndex& index, FileSpan file) {
    std::vector<std::uint32_t> numbers;
    if (const auto* map = std::get_if<XrefMap>(&index)) {
        numbers.reserve(map->size());
        for (const XrefMap::Item& item : map->items()) {
            if (item.kind != XrefEntry::Kind::Free) numbers.push_back(item.number);
        }
        return numbers;
    }
    const auto& sections = std::get<XrefSections>(index).sections;
    if (sections.size() == 1 && !sections.front().hybrid)
        return lone_part_numbers(index, sections.front().primary, file);
    for (const XrefSection& section : sections) {
        listed_numbers(section.primary, numbers);
        if (section.hybrid) listed_numbers(*section.hybrid, numbers);
    }
    if (sections.size() != 1 || sections.front().hybrid) {
        // Different sections can list the same number, and unique removes only neighbours, so the
        // sort has to come first.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    }
    // Being listed is not enough: a number in use in one section may be free in a section that
    // comes before it, and a row may not decode at all.
    std::erase_if(numbers, [&](std::uint32_t n) {
        auto entry = xref_entry(index, n, file);
        return !entry || entry->kind == XrefEntry::Kind::Free;
    });
    return numbers;
}

// A map holding only free entries still counts as having entries. For sections the stored flag is
// returned, so no rows are read.
bool xref_index_has_entries(const XrefIndex& index) {
    if (const auto* map = std::get_if<XrefMap>(&index)) return !map->empty();
    return std::get<XrefSections>(index).has_entries;
}

std::uint32_t xref_highest_number(const XrefIndex& index) {
    if (const auto* map = std::get_if<XrefMap>(&index)) return map->last_number();
    return std::get<XrefSections>(index).highest_number;
}

}  // namespace ts::cos
