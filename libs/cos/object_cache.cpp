/*
 * Measures parsed objects and keeps two mutex-guarded caches within fixed limits. A caller
 * measures an object with the sizing functions, then hands the size to the object cache, which
 * adds it to running totals; the object stream cache works out its own cost per index. An
 * insertion updates the totals first and evicts afterwards, so the entry just added survives. Both
 * caches hand out shared pointers, so a value a caller has already fetched outlives its eviction.
 */
#include "cos/object_cache.hpp"

#include <algorithm>

#include "cos/saturating.hpp"

namespace ts::cos {

namespace {

// Stops at zero instead of wrapping. The totals are built with saturating additions, so one that
// has hit the ceiling may be smaller than the sum of its entries.
std::uint64_t sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// Scalars hold nothing beyond their slot, and most values are scalars or
// names: they are measured here, before any call.
inline std::uint64_t held_size(const Object& value, const Bytes* file_bytes) {
    switch (value.kind()) {
        case ObjectKind::Name:
            return value.as_name()->bytes.size();
        case ObjectKind::String:
            return value.as_string()->bytes.size();
        case ObjectKind::Array:
        case ObjectKind::Dictionary:
        case ObjectKind::Stream:
            return estimated_size(value, file_bytes);
        default:
            return 0;
    }
}

std::uint64_t dictionary_size(const Dictionary& dict, const Bytes* file_bytes) {
    std::uint64_t total = 0;
    for (const DictEntry& entry : dict.entries) {
        // The entry's slot already includes the value itself, so only what the value holds outside
        // it is added next: a 4-byte key with a 10-byte string counts sizeof(DictEntry) + 14.
        total = saturating_add(total, sizeof(DictEntry) + entry.key.size());
        total = saturating_add(total, held_size(entry.value, file_bytes));
    }
    return total;
}

}  // namespace

std::uint64_t estimated_size(const Object& object, const Bytes* file_bytes) {
    switch (object.kind()) {
        case ObjectKind::String:
            return object.as_string()->bytes.size();
        case ObjectKind::Name:
            return object.as_name()->bytes.size();
        case ObjectKind::Array: {
            std::uint64_t total = 0;
            for (const Object& element : *object.as_array()) {
                total = saturating_add(total, sizeof(Object));
                total = saturating_add(total, held_size(element, file_bytes));
            }
            return total;
        }
        case ObjectKind::Dictionary:
            return dictionary_size(*object.as_dict(), file_bytes);
        case ObjectKind::Stream: {
            const Stream& stream = *object.as_stream();
            std::uint64_t data = 0;
            // Data that is the file's own buffer counts as zero. Any other buffer counts in full,
            // even when something else shares it.
            if (stream.data && stream.data.get() != file_bytes) data = stream.raw_bytes().size();
            return saturating_add(data, dictionary_size(stream.dict, file_bytes));
        }
        default:
            return 0;
    }
}

SharedObject ObjectCache::find(std::uint32_t number) const {
    std::lock_guard lock(mutex_);
    const Cached* cached = entries_.find(number);
    return cached ? cached->object : nullptr;
}

void ObjectCache::insert(std::uint32_t number, SharedObject object, std::uint64_t size) {
    std::lock_guard lock(mutex_);
    const auto small = [](std::uint64_t bytes) { return bytes <= kLargeObject; };
    bool inserted = false;
    Cached& cached = entries_.find_or_add(number, inserted);
    // A replaced entry leaves the totals under its old size, which may belong to the other size
    // class than the new one.
    if (!inserted) {
        total_ = sub(total_, cached.size);
        if (small(cached.size)) small_total_ = sub(small_total_, cached.size);
    }
    cached = Cached{std::move(object), size};
    total_ = saturating_add(total_, size);
    if (small(size)) small_total_ = saturating_add(small_total_, size);
    // The count limit comes first and ignores size classes: only the new entry stays, so both
    // totals can be set from its size alone.
    if (entries_.size() > kMaxEntries) {
        entries_.retain([&](std::uint32_t n, const Cached&) { return n == number; });
        total_ = size;
        small_total_ = small(size) ? size : 0;
        return;
    }
    if (!small(size)) {
        // The difference is the total of the large entries. With 200,000,000 bytes of them cached,
        // adding 100,000,000 passes 268,435,456, so the other large ones go and the total becomes
        // the small total plus 100,000,000.
        if (total_ - small_total_ <= kMaxLargeTotal) return;
        // Many small objects read beside the large ones stay: large pages
        // read in turn would otherwise take every comment with them, to be
        // parsed again by each later sweep.
        entries_.retain(
            [&](std::uint32_t n, const Cached& entry) { return n == number || small(entry.size); });
        total_ = saturating_add(small_total_, size);
        return;
    }
    if (small_total_ <= kMaxTotal) return;
    // A large object read beside many small ones stays: each use of it
    // would parse it again.
    entries_.retain(
        [&](std::uint32_t n, const Cached& entry) { return n == number || !small(entry.size); });
    // The large entries' sum is not stored, so the total is added up again from the survivors. The
    // new entry is the one small object left, which makes its size the whole small total.
    total_ = 0;
    entries_.for_each(
        [&](std::uint32_t, const Cached& entry) { total_ = saturating_add(total_, entry.size); });
    small_total_ = size;
}

void ObjectCache::trim_for_walk() {
    std::lock_guard lock(mutex_);
    // The count triggers at the limit itself, the bytes only above it: 128 tiny objects empty the
    // cache, exactly 8,388,608 bytes in fewer objects do not.
    if (entries_.size() >= kWalkMaxEntries || total_ > kWalkMaxTotal) {
        entries_.clear();
        total_ = 0;
        small_total_ = 0;
    }
}

void ObjectCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    total_ = 0;
    small_total_ = 0;
}

std::size_t ObjectCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t ObjectCache::total_size() const {
    std::lock_guard lock(mutex_);
    return total_;
}

std::optional<std::size_t> ObjectStreamIndex::first_position_of(std::uint32_t number) const {
    // Binary search needs `by_number` sorted and in step with `entries`; call
    // index_entries_by_number after the entries change. Landing on the first equal number gives
    // the earliest position.
    auto it = std::lower_bound(by_number.begin(), by_number.end(), number,
                               [](const auto& item, std::uint32_t n) { return item.first < n; });
    if (it == by_number.end() || it->first != number) return std::nullopt;
    return it->second;
}

void index_entries_by_number(ObjectStreamIndex& index) {
    index.by_number.clear();
    index.by_number.reserve(index.entries.size());
    for (std::size_t k = 0; k < index.entries.size(); ++k) {
        index.by_number.emplace_back(index.entries[k].first, static_cast<std::uint32_t>(k));
    }
    // Pairs compare by number, then position. Entries numbered 7, 3, 7 become (3,1), (7,0), (7,2),
    // so looking up 7 gives position 0.
    std::sort(index.by_number.begin(), index.by_number.end());
}

// Charges 16 bytes per entry plus the decoded data: 1,000 entries over 5,000 bytes cost 21,000.
// The multiplication is checked first, so a huge count saturates.
std::uint64_t ObjectStreamCache::cost(const ObjectStreamIndex& index) {
    std::uint64_t entries =
        index.entries.size() > UINT64_MAX / 16 ? UINT64_MAX : 16 * index.entries.size();
    return saturating_add(entries, index.decoded ? index.decoded->size() : 0);
}

SharedObjectStreamIndex ObjectStreamCache::find(std::uint32_t number) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(number);
    return it == entries_.end() ? nullptr : it->second;
}

// The caller must already hold the mutex, which is not recursive. An empty `keep` equals no
// number, so everything is evicted.
void ObjectStreamCache::evict_all_but(std::optional<std::uint32_t> keep) {
    std::erase_if(entries_, [&](const auto& entry) { return entry.first != keep; });
    total_ = 0;
    for (const auto& [number, index] : entries_) total_ = saturating_add(total_, cost(*index));
}

void ObjectStreamCache::insert(std::uint32_t number, SharedObjectStreamIndex index) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = entries_.try_emplace(number);
    // A new slot holds a null pointer until the assignment below, so only a replaced index may be
    // dereferenced here. The new cost is likewise taken before `index` is moved from.
    if (!inserted) total_ = sub(total_, cost(*it->second));
    total_ = saturating_add(total_, cost(*index));
    it->second = std::move(index);
    if (total_ > kMaxTotal || entries_.size() > kMaxEntries) evict_all_but(number);
}

void ObjectStreamCache::trim_for_walk(std::uint64_t& seen, std::optional<std::uint32_t> keep) {
    std::lock_guard lock(mutex_);
    // An unchanged count skips the limit checks. `seen` takes the count left after trimming, so
    // the next call compares with that.
    if (entries_.size() == seen) return;
    if (entries_.size() >= kWalkMaxEntries || total_ > kWalkMaxTotal) evict_all_but(keep);
    seen = entries_.size();
}

std::size_t ObjectStreamCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace ts::cos
