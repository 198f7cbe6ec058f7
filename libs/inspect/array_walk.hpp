#pragma once
// A walk over an array's elements that reads them a chunk at a time: pages
// listing the same annotations make walks over millions of elements, most
// of them met before, where a call per element cost more than the rest of
// the loop.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "inspect/object_view.hpp"

namespace ts::inspect {

// Calls visit(index, element) for each element in order, until it returns
// false; the elements are those array_element gives. Nothing for a value
// that is not an array.
template <class Visit>
void walk_elements(fz_context* ctx, const ObjectView& array, Visit visit) {
    constexpr std::size_t kChunk = 256;
    std::array<ObjectView, kChunk> chunk;
    const std::size_t length = array_length(ctx, array);
    for (std::size_t first = 0; first < length; first += kChunk) {
        const std::span<ObjectView> read(chunk.data(), std::min(kChunk, length - first));
        if (!array_elements(ctx, array, first, read)) return;
        for (std::size_t k = 0; k < read.size(); ++k) {
            if (!visit(first + k, read[k])) return;
        }
    }
}

}  // namespace ts::inspect
