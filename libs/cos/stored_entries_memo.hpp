#pragma once
// What an object's stored bytes showed when read without building the
// object (see stored_entries), remembered per document so that each
// object's bytes are read once however many walks ask. Kept beside the
// object cache and cleared with it when the cross-reference index is
// replaced; shared by the document's copies, which read the same bytes.
// Never asked for a changed object.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "cos/number_table.hpp"

namespace ts::cos {

struct StoredEntries {
    enum class Kind : std::uint8_t {
        Unsure,  // the bytes cannot tell what the load gives: load it
        Array,
        Dictionary,  // or a stream
        Other,       // any other value, null included
    };
    Kind kind = Kind::Unsure;
    // One bit per key of a dictionary, chosen by its name: a clear bit
    // means no key of that name; a set one may be another key's.
    std::uint64_t key_bits = 0;

    // FNV-1a, inline so that a literal key folds to its bit.
    static constexpr std::uint64_t key_bit(std::string_view key) {
        std::uint32_t hash = 2166136261u;
        for (const char c : key) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        return std::uint64_t{1} << (hash % 64);
    }
    // Sure that the object is neither a dictionary nor a stream, or one
    // without `key`.
    bool lacks_key(std::string_view key) const {
        return kind == Kind::Array || kind == Kind::Other ||
               (kind == Kind::Dictionary && (key_bits & key_bit(key)) == 0);
    }
};

class StoredEntriesMemo {
  public:
    std::optional<StoredEntries> find(std::uint32_t number) const {
        const std::lock_guard lock(mutex_);
        const StoredEntries* found = entries_.find(number);
        if (!found) return std::nullopt;
        return *found;
    }
    void record(std::uint32_t number, StoredEntries entries) {
        const std::lock_guard lock(mutex_);
        bool inserted = false;
        entries_.find_or_add(number, inserted) = entries;
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    mutable std::mutex mutex_;
    NumberTable<StoredEntries> entries_;
};

}  // namespace ts::cos
