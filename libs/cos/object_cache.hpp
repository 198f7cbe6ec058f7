#pragma once
// The two mutex-guarded caches of a document: objects read from the file and
// parsed object streams. Each entry's size is measured once, when it is
// inserted, and the caches keep running totals, so the trimming checks cost
// a comparison instead of a walk over every cached value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cos/number_table.hpp"
#include "cos/object.hpp"

namespace ts::cos {

using SharedObject = std::shared_ptr<const Object>;

// The decoded data of one object stream and where each of its objects starts.
struct ObjectStreamIndex {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> entries;  // (number, offset)
    SharedBytes decoded;
    // (number, position in `entries`) sorted by number, the first position of
    // a repeated number first; built by `index_entries_by_number`.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_number;

    // The position of the first entry naming `number`.
    std::optional<std::size_t> first_position_of(std::uint32_t number) const;
};
// Fills `by_number` from `entries`.
void index_entries_by_number(ObjectStreamIndex& index);
using SharedObjectStreamIndex = std::shared_ptr<const ObjectStreamIndex>;

// Bytes an object holds in memory: string, name and key bytes, one value slot
// per array element and dictionary entry, and stream data that does not lie
// in `file_bytes` (which the document holds anyway). Counted at every depth.
std::uint64_t estimated_size(const Object& object, const Bytes* file_bytes);

class ObjectCache {
  public:
    // Cut back when an insertion takes the cache past this many objects
    // (enough for every page, content, annotation, pop-up and appearance
    // object of a long reviewed document, which the open's, each edit's and
    // each save's sweeps read several times over; a sweep over more objects
    // than this parses every one of them again, and the byte totals below
    // bound the memory either way) ...
    static constexpr std::size_t kMaxEntries = 524288;
    // ... or when the objects larger than this pass kMaxLargeTotal together:
    // the others of them are evicted, the smaller ones kept. The objects up
    // to that size are evicted, the larger ones kept, when their own total
    // passes kMaxTotal (which holds 100,000 comments of every kind with
    // their appearance streams and pop-ups, about 200 MB as estimated). So
    // the cache holds at most kMaxTotal + kMaxLargeTotal bytes and the
    // object last inserted.
    static constexpr std::uint64_t kLargeObject = 262144;
    static constexpr std::uint64_t kMaxTotal = 268435456;
    // Twice what the pages take of a file whose 20 pages each list 100,000
    // annotations in their own /Annots array (6.4 MB each as parsed): one
    // open reads every page several times, and a page evicted in between
    // would be parsed again each time.
    static constexpr std::uint64_t kMaxLargeTotal = 268435456;
    // Working copies that walk a whole document stay below these.
    static constexpr std::size_t kWalkMaxEntries = 128;
    static constexpr std::uint64_t kWalkMaxTotal = 8388608;

    SharedObject find(std::uint32_t number) const;
    // Inserts (replacing) and then trims: every entry but this one (or every
    // other entry of this one's size class) is evicted when the limits above
    // are passed.
    void insert(std::uint32_t number, SharedObject object, std::uint64_t size);
    // Empties the cache when it holds kWalkMaxEntries or more objects or
    // more than kWalkMaxTotal bytes.
    void trim_for_walk();
    void clear();
    std::size_t size() const;
    std::uint64_t total_size() const;

  private:
    struct Cached {
        SharedObject object;
        std::uint64_t size = 0;
    };
    mutable std::mutex mutex_;
    NumberTable<Cached> entries_;
    std::uint64_t total_ = 0;
    std::uint64_t small_total_ = 0;  // of the entries up to kLargeObject
};

class ObjectStreamCache {
  public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::uint64_t kMaxTotal = 33554432;
    static constexpr std::size_t kWalkMaxEntries = 128;
    static constexpr std::uint64_t kWalkMaxTotal = 8388608;

    SharedObjectStreamIndex find(std::uint32_t number) const;
    // Inserts (replacing); past the limits every other index is evicted.
    void insert(std::uint32_t number, SharedObjectStreamIndex index);
    // For working copies: when the count changed since `seen`, evicts every
    // index but `keep` once past the walk limits; updates `seen`.
    void trim_for_walk(std::uint64_t& seen, std::optional<std::uint32_t> keep);
    std::size_t size() const;

  private:
    static std::uint64_t cost(const ObjectStreamIndex& index);
    void evict_all_but(std::optional<std::uint32_t> keep);

    mutable std::mutex mutex_;
    std::unordered_map<std::uint32_t, SharedObjectStreamIndex> entries_;
    std::uint64_t total_ = 0;
};

}  // namespace ts::cos
