#pragma once
// The records the tools keep for one tab. Each record's type is declared by
// the area that owns it, so the tab holds them without knowing them: a record
// is made on the first use, lives as long as its tab and goes when the tab
// closes.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace ts::ui {

class TabToolRecords {
  public:
    TabToolRecords() = default;
    TabToolRecords(TabToolRecords&&) noexcept = default;
    TabToolRecords& operator=(TabToolRecords&&) noexcept = default;
    // A tab moves, never copies: some records own workers and textures.
    TabToolRecords(const TabToolRecords&) = delete;
    TabToolRecords& operator=(const TabToolRecords&) = delete;

    // The record of the type, made empty if the tab had none.
    template <class Record>
    Record& get() {
        const std::size_t index = index_of<Record>();
        if (slots_.size() <= index) slots_.resize(index + 1);
        if (!slots_[index]) slots_[index] = std::make_unique<Held<Record>>();
        return static_cast<Held<Record>&>(*slots_[index]).record;
    }

    // The record of the type, or an empty one when the tab has none yet:
    // reading never makes a record.
    template <class Record>
    const Record& get() const {
        const std::size_t index = index_of<Record>();
        if (index < slots_.size() && slots_[index])
            return static_cast<const Held<Record>&>(*slots_[index]).record;
        static const Record empty{};
        return empty;
    }

  private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class Record>
    struct Held final : Slot {
        Record record{};
    };

    static std::size_t next_index() {
        static std::atomic<std::size_t> count{0};
        return count.fetch_add(1, std::memory_order_relaxed);
    }
    // Each record type takes the next free slot the first time it is used.
    template <class Record>
    static std::size_t index_of() {
        static const std::size_t index = next_index();
        return index;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace ts::ui
