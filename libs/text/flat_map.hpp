#pragma once
// A hash map in one open-addressed table, for the look-ups of line assembly
// that jump about a large set of keys.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace ts::text {

// Values by key in one open-addressed table: a look-up touches one slot
// array instead of a bucket and a node, which matters when the look-ups jump
// about a large index. Keys are never removed (a value may be emptied).
template <typename Key, typename Value, typename Hash>
class FlatMap {
  public:
    Value* find(const Key& key) {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Hash{}(key)&mask();; i = (i + 1) & mask()) {
            if (slots_[i].value == kEmpty) return nullptr;
            if (slots_[i].key == key) return &values_[slots_[i].value];
        }
    }

    Value& operator[](const Key& key) { return values_[index_of(key)]; }

    // Values keep their numbers, counted from 0 in the order keys came.
    std::size_t index_of(const Key& key) {
        if (2 * (values_.size() + 1) > slots_.size()) grow(slots_.empty() ? 64 : 2 * slots_.size());
        std::size_t i = Hash{}(key)&mask();
        for (; slots_[i].value != kEmpty; i = (i + 1) & mask())
            if (slots_[i].key == key) return slots_[i].value;
        slots_[i] = {key, values_.size()};
        values_.emplace_back();
        return values_.size() - 1;
    }
    std::vector<Value>& values() { return values_; }

    // Room for `count` values without growing.
    void reserve(std::size_t count) {
        values_.reserve(count);
        std::size_t size = std::max<std::size_t>(slots_.size(), 64);
        while (size < 2 * (count + 1)) size *= 2;
        if (size > slots_.size()) grow(size);
    }

  private:
    static constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();
    struct Slot {
        Key key{};
        std::size_t value = kEmpty;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    // `size` a power of two.
    void grow(std::size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& slot : old) {
            if (slot.value == kEmpty) continue;
            std::size_t i = Hash{}(slot.key) & mask();
            while (slots_[i].value != kEmpty) i = (i + 1) & mask();
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::vector<Value> values_;
};

}  // namespace ts::text
