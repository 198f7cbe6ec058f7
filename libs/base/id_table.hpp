#pragma once
// A map keyed by object id (a number and a generation) for walks that meet
// the same ids many times over, as pages listing the same annotations do.
// Files number their objects densely from 1, so most ids live in a slot
// indexed by their number: a look-up reads one slot where a hash table
// would chase a node. The slots grow with the ids held, never past twice
// their count plus kFirstSlots, so a far-off number cannot make them huge;
// ids beyond the slots, or a second generation of a number, go to a hash
// map.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ts::base {

template <class Value>
class IdTable {
  public:
    static constexpr std::size_t kFirstSlots = 4096;

    const Value* find(std::uint32_t number, std::uint16_t generation) const {
        if (number < slots_.size()) {
            const Slot& slot = slots_[number];
            if (slot.value && slot.generation == generation) return &*slot.value;
        }
        if (rest_.empty()) return nullptr;
        const auto found = rest_.find(key(number, generation));
        return found == rest_.end() ? nullptr : &found->second;
    }

    // Valid until the next value is stored.
    Value* find(std::uint32_t number, std::uint16_t generation) {
        return const_cast<Value*>(std::as_const(*this).find(number, generation));
    }

    bool contains(std::uint32_t number, std::uint16_t generation) const {
        return find(number, generation) != nullptr;
    }

    // Stores `value` under the id unless it holds one; true when stored.
    bool try_emplace(std::uint32_t number, std::uint16_t generation, Value value) {
        if (find(number, generation)) return false;
        // Slots double, within the same bound, so that ids met in rising
        // order cost a growth per doubling rather than one per id.
        if (number >= slots_.size() && number < 2 * count_ + kFirstSlots)
            slots_.resize(std::min(std::max(std::size_t{number} + 1, 2 * slots_.size()),
                                   2 * count_ + kFirstSlots));
        if (number < slots_.size() && !slots_[number].value) {
            slots_[number] = Slot{generation, std::move(value)};
        } else {
            rest_.emplace(key(number, generation), std::move(value));
        }
        ++count_;
        return true;
    }

    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint16_t generation = 0;
        std::optional<Value> value;
    };

    static std::uint64_t key(std::uint32_t number, std::uint16_t generation) {
        return std::uint64_t{number} << 16 | generation;
    }

    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, Value> rest_;
    std::size_t count_ = 0;
};

// The ids alone.
class IdSet {
  public:
    bool contains(std::uint32_t number, std::uint16_t generation) const {
        return table_.contains(number, generation);
    }
    // True when the id was not held.
    bool insert(std::uint32_t number, std::uint16_t generation) {
        return table_.try_emplace(number, generation, Empty{});
    }
    std::size_t size() const { return table_.size(); }

  private:
    struct Empty {};
    IdTable<Empty> table_;
};

}  // namespace ts::base
