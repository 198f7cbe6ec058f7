#pragma once
// A sorted set of unique keys kept as a list of short sorted arrays. Line
// assembly keeps tens of thousands of keys that arrive in any order; a
// balanced tree spends an allocation and a chain of cache misses on each,
// while here a key is found by a binary search over the arrays' last keys
// (one contiguous array) and then within one short array, and it is
// inserted by moving at most one short array's tail.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ts::text {

template <typename Key>
class ChunkedSet {
  public:
    // Where a key stands: chunk number and index within it. end() is one
    // past the last chunk. Positions are invalidated by any change.
    struct Position {
        std::size_t chunk = 0;
        std::size_t index = 0;
        bool operator==(const Position&) const = default;
    };

    Position begin() const { return {0, 0}; }
    Position end() const { return {chunks_.size(), 0}; }
    const Key& at(Position p) const { return chunks_[p.chunk][p.index]; }

    Position next(Position p) const {
        return ++p.index < chunks_[p.chunk].size() ? p : Position{p.chunk + 1, 0};
    }
    // False when the key was there already.
    bool insert(const Key& key) {
        if (chunks_.empty()) {
            chunks_.push_back({key});
            lasts_.push_back(key);
            return true;
        }
        // Keys that arrive in order go on the end without a search.
        const std::size_t c =
            lasts_.back() < key ? chunks_.size() - 1 : std::min(chunk_for(key), chunks_.size() - 1);
        auto& chunk = chunks_[c];
        const auto at = std::lower_bound(chunk.begin(), chunk.end(), key);
        if (at != chunk.end() && !(key < *at)) return false;
        chunk.insert(at, key);
        lasts_[c] = chunk.back();
        if (chunk.size() > 2 * kHalf) split(c);
        return true;
    }

    // False when the key was not there.
    bool erase(const Key& key) {
        const std::size_t c = chunk_for(key);
        if (c == chunks_.size()) return false;
        auto& chunk = chunks_[c];
        const auto at = std::lower_bound(chunk.begin(), chunk.end(), key);
        if (at == chunk.end() || key < *at) return false;
        chunk.erase(at);
        if (chunk.empty()) {
            chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
            lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(c));
        } else {
            lasts_[c] = chunk.back();
        }
        return true;
    }

  private:
    static constexpr std::size_t kHalf = 64;

    // The first chunk whose last key is not below `key`.
    std::size_t chunk_for(const Key& key) const {
        return static_cast<std::size_t>(std::lower_bound(lasts_.begin(), lasts_.end(), key) -
                                        lasts_.begin());
    }

    void split(std::size_t c) {
        auto& chunk = chunks_[c];
        std::vector<Key> upper(chunk.begin() + kHalf, chunk.end());
        chunk.resize(kHalf);
        lasts_[c] = chunk.back();
        const auto after = static_cast<std::ptrdiff_t>(c + 1);
        lasts_.insert(lasts_.begin() + after, upper.back());
        chunks_.insert(chunks_.begin() + after, std::move(upper));
    }

    std::vector<std::vector<Key>> chunks_;  // each non-empty and sorted, in key order
    std::vector<Key> lasts_;                // the last key of each chunk
};

}  // namespace ts::text
