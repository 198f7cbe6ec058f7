/*
 * Walks the changed objects of both documents side by side, as in a merge, which needs both to be
 * ordered by ascending number. With 3 and 5 in one and 5 and 8 in the other, the result is 3 and
 * 8, plus 5 if its entries differ.
 */
#include "engine/object_difference.hpp"

namespace ts::engine {

std::vector<std::uint32_t> differing_object_numbers(const cos::Document& earlier,
                                                    const cos::Document& later) {
    std::vector<std::uint32_t> differing;
    auto old = earlier.changed_objects.begin();
    auto now = later.changed_objects.begin();
    const auto same_entry = [](const cos::ChangedEntry& a, const cos::ChangedEntry& b) {
        return a.kind == b.kind && a.generation == b.generation && a.object == b.object;
    };
    while (old != earlier.changed_objects.end() || now != later.changed_objects.end()) {
        // The tests for the end come first because an end iterator must not be read.
        if (now == later.changed_objects.end() ||
            (old != earlier.changed_objects.end() && old->first < now->first)) {
            differing.push_back((old++)->first);
        } else if (old == earlier.changed_objects.end() || now->first < old->first) {
            differing.push_back((now++)->first);
        } else {
            if (!same_entry(old->second, now->second)) differing.push_back(now->first);
            ++old;
            ++now;
        }
    }
    return differing;
}

}  // namespace ts::engine
