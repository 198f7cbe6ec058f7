#pragma once
// Replaces the global operator new and delete with versions that keep the
// live heap total, its high-water mark and the number of allocations, for
// tests and benchmarks that show memory bounds or that a path allocates
// nothing. Include it in exactly one source file of an executable.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ts::base::testing {

inline std::atomic<std::size_t> live_heap_bytes{0};
inline std::atomic<std::size_t> peak_heap_bytes{0};
inline std::atomic<std::size_t> heap_allocations{0};
inline constexpr std::size_t kHeapBlockHeader = alignof(std::max_align_t);

// The heap's high-water mark above its level at construction.
class HeapMeter {
  public:
    HeapMeter() : base_(live_heap_bytes.load()) { peak_heap_bytes = base_; }
    std::size_t peak() const { return peak_heap_bytes.load() - base_; }

  private:
    std::size_t base_;
};

}  // namespace ts::base::testing

void* operator new(std::size_t size) {
    using namespace ts::base::testing;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeapBlockHeader));
    if (!block) throw std::bad_alloc();
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t live = live_heap_bytes.fetch_add(size) + size;
    for (std::size_t peak = peak_heap_bytes.load();
         live > peak && !peak_heap_bytes.compare_exchange_weak(peak, live);) {
    }
    return block + kHeapBlockHeader;
}

// Not inlined, so that the compiler does not pair free() with new.
[[gnu::noinline]] void operator delete(void* pointer) noexcept {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - ts::base::testing::kHeapBlockHeader;
    ts::base::testing::live_heap_bytes.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
