#pragma once
// Sorting by unsigned integer keys, the one sort that line assembly repeats
// over tens of thousands of glyphs, fragments and blocks: a radix sort does
// it in a few linear passes where a comparison sort jumps about.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "text/float_order.hpp"

namespace ts::text {

// An unsigned key that orders like the IEEE 754 total order of `v`.
inline std::uint64_t unsigned_order_key(float v) {
    return static_cast<std::uint32_t>(total_order_key(v)) ^ 0x80000000u;
}

// The positions of `keys` ordered by key, ties by position.
std::vector<std::size_t> positions_by_key(std::span<const std::uint64_t> keys);

// The positions of `keys` (unsigned_order_key values) by key, ties by
// position, as positions_by_key gives them. The keys go into one bucket per
// key by where they stand between the smallest and the largest, and the
// buckets in order, each nearly always a few keys in any order, are put in
// order by one insertion sort, whose moves stay within buckets. Tops of
// fragments and blocks spread over a page like that: a few linear passes,
// where the radix sort made three of its own beside packing and unpacking.
// Keys of values that are not finite, or crowded into few buckets (past a
// budget of moves), are left to the radix sort.
std::vector<std::size_t> positions_by_spread_key(std::span<const std::uint64_t> keys);

// Words `key << 32 | position`, positions ascending as given, sorted in
// place into ascending order: by key, ties by position. For callers whose
// keys and positions each fit 32 bits, without the lists of positions_by_key
// around the sort.
void sort_position_words(std::span<std::uint64_t> words);

}  // namespace ts::text
