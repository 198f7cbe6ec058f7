#pragma once
// Output growth for decoders whose output is capped: the buffer never holds
// (or reserves) more than the cap, so hostile input cannot make it allocate
// past it.
#include <algorithm>
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

// A first capacity guessed from the input, never above the cap.
inline Bytes bounded_buffer(std::size_t expected, std::size_t limit) {
    Bytes out;
    out.reserve(std::min(expected, limit));
    return out;
}

// False when `extra` more bytes would take `out` beyond `limit`; otherwise
// makes room for them, growing geometrically but not past `limit`.
inline bool make_room(Bytes& out, std::size_t extra, std::size_t limit) {
    const std::size_t size = out.size();
    if (extra > limit || size > limit - extra) return false;
    const std::size_t needed = size + extra;
    if (needed > out.capacity()) {
        const std::size_t doubled = out.capacity() > limit / 2 ? limit : out.capacity() * 2;
        out.reserve(std::max(needed, doubled));
    }
    return true;
}

// Saturating a * b for sizes guessed from the input.
inline std::size_t saturating_mul(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? static_cast<std::size_t>(-1) : product;
}

}  // namespace ts::filters
