#pragma once
// Room in a summary list for the records of one large array at once.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ts::inspect {

// Room for `elements` more records, up to the cap, in one step: a large
// array would otherwise grow the list by doubling, moving every record and
// touching twice the memory.
template <typename Record>
void reserve_for(std::vector<Record>& records, std::size_t elements, std::size_t cap) {
    const std::size_t wanted = std::min(cap, records.size() + std::min(elements, cap));
    if (wanted > records.capacity())
        records.reserve(std::min(cap, std::max(wanted, 2 * records.capacity())));
}

}  // namespace ts::inspect
