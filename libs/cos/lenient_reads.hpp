#pragma once
// The object numbers of a document whose bytes the parser could read only
// by dropping something (a stray token where a dictionary key belongs, a
// body that failed before "endobj") or only at another header than the one
// the table lists: MuPDF refuses such an object, so a reader that must agree
// with MuPDF does not take its lenient value.
// Kept beside the object cache, not in it, so an eviction does not forget a
// mark; shared by the document's copies, which read the same bytes.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace ts::cos {

class LenientReads {
  public:
    void record(std::uint32_t number) {
        const std::lock_guard lock(mutex_);
        numbers_.insert(number);
        any_.store(true, std::memory_order_release);
    }

    // Almost every document has no such object: then no lock is taken.
    bool contains(std::uint32_t number) const {
        if (!any_.load(std::memory_order_acquire)) return false;
        const std::lock_guard lock(mutex_);
        return numbers_.contains(number);
    }

  private:
    std::atomic<bool> any_ = false;
    mutable std::mutex mutex_;
    std::unordered_set<std::uint32_t> numbers_;
};

}  // namespace ts::cos
