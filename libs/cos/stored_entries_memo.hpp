#pragma once
// What an object's stored bytes showed when read without building the
// object (see stored_entries), remembered per document so that each
// object's bytes are read once however many walks ask. Replaced by a new
// one when the cross-reference index is replaced; shared by the document's
// copies, which read the same bytes. Never asked for a changed object.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cos/once_gate.hpp"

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

// Sized once, by its first asker, for the numbers 0 to count - 1 (the
// numbers the cross-reference rows hold by number), and read without locks:
// a number's entries are stored before its kind, with release, and a reader
// that sees the kind (acquire) sees them. Two threads reading one number at
// once store the same entries, the bytes being the same.
class StoredEntriesMemo {
  public:
    template <class Read>
    StoredEntries find_or_read(std::uint32_t number, std::size_t count, Read&& read) {
        sized_.run([&] {
            size_ = count;
            key_bits_ = std::make_unique<std::atomic<std::uint64_t>[]>(count);
            kinds_ = std::make_unique<std::atomic<std::uint8_t>[]>(count);
        });
        // Numbers past the memo's are read each time they are asked.
        if (number >= size_) return read();
        const std::uint8_t known = kinds_[number].load(std::memory_order_acquire);
        if (known != 0) {
            return {static_cast<StoredEntries::Kind>(known - 1),
                    key_bits_[number].load(std::memory_order_relaxed)};
        }
        const StoredEntries found = read();
        key_bits_[number].store(found.key_bits, std::memory_order_relaxed);
        kinds_[number].store(static_cast<std::uint8_t>(1 + static_cast<std::uint8_t>(found.kind)),
                             std::memory_order_release);
        return found;
    }

  private:
    OnceGate sized_;
    std::size_t size_ = 0;
    std::unique_ptr<std::atomic<std::uint64_t>[]> key_bits_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> kinds_;  // 0: not read yet, else 1 + kind
};

}  // namespace ts::cos
