#pragma once
// A hash map in one open-addressed table, for the look-ups of line assembly
// that jump about a large set of keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ts::text {

// Values by key in one open-addressed table: a look-up touches one slot
// array instead of a bucket and a node, which matters when the look-ups jump
// about a large index. A slot holds only the entry's number and a tag from
// the key's hash, so that the table stays small enough to sit in cache and a
// look-up for a missing key mostly ends in the slot array; the keys lie
// beside their values. A bit per hash, in a bit set a few times smaller
// still, tells most missing keys apart without reaching the slots at all.
// Keys are never removed (a value may be emptied).
template <typename Key, typename Value, typename Hash>
class FlatMap {
  public:
    Value* find(const Key& key) {
        if (slots_.empty()) return nullptr;
        const std::size_t h = Hash{}(key);
        const std::uint32_t tag = tag_of(h);
        if (!has_bit(tag)) return nullptr;
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot slot = slots_[i];
            if (slot.entry == kEmpty) return nullptr;
            if (slot.tag == tag && entries_[slot.entry].key == key)
                return &entries_[slot.entry].value;
        }
    }

    // Starts fetching the slot where a look-up for `key` begins.
    void prefetch(const Key& key) const {
        if (slots_.empty()) return;
        const std::size_t h = Hash{}(key);
        if (has_bit(tag_of(h))) __builtin_prefetch(slots_.data() + (h & mask()));
    }

    Value& operator[](const Key& key) { return entries_[index_of(key)].value; }

    // Values keep their numbers, counted from 0 in the order keys came.
    std::size_t index_of(const Key& key) {
        if (2 * (entries_.size() + 1) > slots_.size())
            grow(slots_.empty() ? 64 : 2 * slots_.size());
        const std::size_t h = Hash{}(key);
        const std::uint32_t tag = tag_of(h);
        std::size_t i = h & mask();
        for (; slots_[i].entry != kEmpty; i = (i + 1) & mask())
            if (slots_[i].tag == tag && entries_[slots_[i].entry].key == key)
                return slots_[i].entry;
        slots_[i] = {static_cast<std::uint32_t>(entries_.size()), tag};
        set_bit(tag);
        entries_.push_back({key, Value{}});
        return entries_.size() - 1;
    }

    std::size_t size() const { return entries_.size(); }
    // The value numbered `index` by index_of.
    Value& value_at(std::size_t index) { return entries_[index].value; }

    // Room for `count` values without growing.
    void reserve(std::size_t count) {
        entries_.reserve(count);
        std::size_t size = std::max<std::size_t>(slots_.size(), 64);
        while (size < 2 * (count + 1)) size *= 2;
        if (size > slots_.size()) grow(size);
    }

  private:
    // Entry numbers fit 32 bits: four billion keys would not fit in memory.
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    struct Slot {
        std::uint32_t entry = kEmpty;
        std::uint32_t tag = 0;
    };
    struct Entry {
        Key key;
        Value value;
    };

    // The hash's high half: the low bits already pick the slot.
    static std::uint32_t tag_of(std::size_t h) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> 32);
    }
    std::size_t mask() const { return slots_.size() - 1; }

    // The bit of a hash's tag in `bits_`, which holds a bit per slot.
    bool has_bit(std::uint32_t tag) const {
        const std::size_t bit = tag & mask();
        return (bits_[bit / 64] >> (bit % 64)) & 1;
    }
    void set_bit(std::uint32_t tag) {
        const std::size_t bit = tag & mask();
        bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }

    // `size` a power of two.
    void grow(std::size_t size) {
        slots_.assign(size, Slot{});
        bits_.assign(size / 64, 0);
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::size_t h = Hash{}(entries_[e].key);
            std::size_t i = h & mask();
            while (slots_[i].entry != kEmpty) i = (i + 1) & mask();
            slots_[i] = {static_cast<std::uint32_t>(e), tag_of(h)};
            set_bit(tag_of(h));
        }
    }

    std::vector<Slot> slots_;          // a power of two in size (64 or more), at most half full
    std::vector<std::uint64_t> bits_;  // a bit per slot, set for the tags of the keys
    std::vector<Entry> entries_;
};

}  // namespace ts::text
