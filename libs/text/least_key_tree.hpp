#pragma once
// Positions with a key each, taken out one by one, that answer which
// remaining position from a given one on first holds a key at most a bound.
// Each node of a complete binary tree over the positions holds the least key
// below it: a search climbs from the position to the first subtree on its
// right that holds such a key and descends into it, so the positions it
// passes over cost nothing each, and each answer costs O(log n).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ts::text {

class LeastKeyTree {
  public:
    // The key of a position that is not (or no longer) listed.
    static constexpr std::uint32_t kAbsent = std::numeric_limits<std::uint32_t>::max();

    // `key(pos)` for each position below `count`, kAbsent for those left out.
    template <typename Key>
    LeastKeyTree(std::size_t count, Key key)
        : leaves_(std::bit_ceil(std::max<std::size_t>(count, 1))), least_(2 * leaves_, kAbsent) {
        for (std::size_t pos = 0; pos < count; ++pos) least_[leaves_ + pos] = key(pos);
        // Level by level, only the nodes over listed positions: the others
        // stay absent.
        for (std::size_t first = leaves_ / 2, over = count; first >= 1; first /= 2) {
            over = (over + 1) / 2;
            for (std::size_t i = first; i < first + over; ++i)
                least_[i] = std::min(least_[2 * i], least_[2 * i + 1]);
        }
    }

    // Takes out position `pos`. The climb ends where a node's least key
    // stays as it was: the nodes above it are unchanged too.
    void take(std::size_t pos) {
        std::size_t i = leaves_ + pos;
        least_[i] = kAbsent;
        for (i >>= 1; i >= 1; i >>= 1) {
            const std::uint32_t least = std::min(least_[2 * i], least_[2 * i + 1]);
            if (least_[i] == least) return;
            least_[i] = least;
        }
    }

    // The first remaining position in [pos, end) whose key is at most
    // `bound`; `end` when there is none.
    std::size_t first_at_most(std::size_t pos, std::size_t end, std::uint32_t bound) const {
        if (pos >= end) return end;
        std::size_t i = leaves_ + pos;
        std::size_t height = 0;  // of node i above the leaves
        while (least_[i] > bound) {
            // Up to the nearest left child, then over to its right sibling:
            // the subtree of the positions right after those looked at.
            while (i & 1) {
                i >>= 1;
                ++height;
            }
            if (i == 0 || (++i << height) - leaves_ >= end) return end;
        }
        while (i < leaves_) {
            i *= 2;
            if (least_[i] > bound) ++i;
        }
        return std::min(i - leaves_, end);
    }

  private:
    std::size_t leaves_;                // a power of two, at least the positions
    std::vector<std::uint32_t> least_;  // node i's children: 2i, 2i + 1; leaves from leaves_
};

}  // namespace ts::text
