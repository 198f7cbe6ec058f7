#pragma once
// A map from object numbers to values in one flat array (open addressing,
// linear probing): an insertion allocates nothing until the table grows,
// where a node-based map allocates a node per entry. Numbers come from the
// file, so any 32-bit number is a key; the table grows with the count of
// entries, never with the size of the numbers.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ts::cos {

template <class Value>
class NumberTable {
  public:
    Value* find(std::uint32_t number) {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(number);; i = next(i)) {
            Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.number == number) return &slot.value;
        }
    }
    const Value* find(std::uint32_t number) const {
        return const_cast<NumberTable*>(this)->find(number);
    }

    // The value under `number`, default-made when it is new; `inserted`
    // tells which.
    Value& find_or_add(std::uint32_t number, bool& inserted) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow();
        std::size_t i = home(number);
        for (; slots_[i].used; i = next(i)) {
            if (slots_[i].number == number) {
                inserted = false;
                return slots_[i].value;
            }
        }
        slots_[i].used = true;
        slots_[i].number = number;
        ++count_;
        inserted = true;
        return slots_[i].value;
    }

    // Removes every entry for which keep(number, value) is false.
    template <class Keep>
    void retain(Keep&& keep) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size()));
        count_ = 0;
        for (Slot& slot : old) {
            if (slot.used && keep(slot.number, std::as_const(slot.value))) place(std::move(slot));
        }
    }

    // Visits every entry, in no particular order.
    template <class Visit>
    void for_each(Visit&& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.used) visit(slot.number, slot.value);
        }
    }

    void clear() {
        for (Slot& slot : slots_) slot = Slot{};
        count_ = 0;
    }
    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint32_t number = 0;
        bool used = false;
        Value value{};
    };
    // Room for a small file's dozen objects; a larger one's table doubles.
    static constexpr std::size_t kFirstCapacity = 16;

    // Fibonacci hashing spreads runs of consecutive numbers over the table.
    std::size_t home(std::uint32_t number) const {
        return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow() {
        const std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size() * 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        count_ = 0;
        for (Slot& slot : old) {
            if (slot.used) place(std::move(slot));
        }
    }

    // Puts an entry known to be absent into a table with room for it.
    void place(Slot&& slot) {
        std::size_t i = home(slot.number);
        while (slots_[i].used) i = next(i);
        slots_[i] = std::move(slot);
        ++count_;
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

}  // namespace ts::cos
