#pragma once
// Memory for page rasters, kept for the next raster of the same size. A
// raster is megabytes, and memory fresh from the system costs a page fault
// and a zeroed page for every 4 KiB the first time it is written: about a
// quarter of a worker's time on plain pages. Each drawing thread keeps a
// RasterMemory; a raster's buffer returns to it when the result holding the
// pixels is dropped, on whatever thread, and a few of them are kept. When a
// drawing thread's memory goes (its pool closed or started again, as every
// change of layers or reading colours does), its buffers wait for the next
// pool's threads, so that their first pages do not pay again.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "render/colour.hpp"

namespace ts::render {

// Buffers kept for reuse, oldest first, within a count and a byte limit;
// safe from any thread.
class KeptBuffers {
  public:
    KeptBuffers(std::size_t max_buffers, std::size_t max_bytes)
        : max_buffers_(max_buffers), max_bytes_(max_bytes) {
        kept_.reserve(max_buffers);  // so that keeping never allocates
    }
    KeptBuffers(const KeptBuffers&) = delete;
    KeptBuffers& operator=(const KeptBuffers&) = delete;
    ~KeptBuffers();

    // A kept buffer of exactly `bytes`, the latest first (the likeliest still
    // in the caches); null when none fits.
    void* take(std::size_t bytes);
    // Keeps the buffer last, freeing the oldest to stay within the limits; a
    // buffer larger than all the room is freed.
    void keep(void* buffer, std::size_t bytes) noexcept;
    // Hands every buffer to `other`, oldest first.
    void hand_over(KeptBuffers& other) noexcept;
    std::size_t size() const;

  private:
    struct Kept {
        void* buffer;
        std::size_t bytes;
    };
    void keep_locked(Kept given) noexcept;

    const std::size_t max_buffers_;
    const std::size_t max_bytes_;
    mutable std::mutex mutex_;
    std::vector<Kept> kept_;
    std::size_t bytes_ = 0;
};

class RasterMemory {
  public:
    // At most this many buffers, of at most this many bytes together, are
    // kept (per drawing thread, while any of its results lives); the latest
    // given back are kept, so that a new zoom level takes over. The bytes
    // bound the memory. The count lets a consumer that takes a few results
    // a frame (the Combine thumbnails leave a dozen or more waiting) give
    // every small raster back for the next pictures: a buffer freed instead
    // costs the consumer's thread a system call, often a tenth of a
    // millisecond, and the drawing thread fresh pages again.
    static constexpr std::size_t kKeptBuffers = 32;
    static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
    // Buffers left by drawing threads that have ended, at most this many and
    // this many bytes together, process-wide: enough for the first pictures
    // of the several one-thread pools that start together.
    static constexpr std::size_t kSpareBuffers = 16;
    static constexpr std::size_t kSpareBytes = 2 * kKeptBytes;

    RasterMemory() = default;
    RasterMemory(const RasterMemory&) = delete;
    RasterMemory& operator=(const RasterMemory&) = delete;
    ~RasterMemory();

    // A kept buffer of exactly `bytes`, else a spare one, else a new one.
    // Throws std::bad_alloc like operator new.
    void* take(std::size_t bytes);
    // Keeps the buffer for reuse, freeing the oldest kept ones to make room;
    // a buffer larger than all the room is freed.
    void give_back(void* buffer, std::size_t bytes) noexcept;

    std::size_t kept_buffers() const { return kept_.size(); }
    static std::size_t spare_buffers();

  private:
    KeptBuffers kept_{kKeptBuffers, kKeptBytes};
};

// What a raster's pixel is made from when its bytes are written afterwards.
struct UnwrittenPixel {};

// Allocates from a RasterMemory, or from the heap when it has none (a
// default-constructed allocator, and every copy of a vector).
template <typename T>
class RasterAllocator {
  public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    RasterAllocator() = default;
    explicit RasterAllocator(std::shared_ptr<RasterMemory> memory) : memory_(std::move(memory)) {}
    template <typename U>
    RasterAllocator(const RasterAllocator<U>& other) : memory_(other.memory()) {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(memory_ ? memory_->take(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (memory_)
            memory_->give_back(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    // Starts a pixel's life without writing it, for a raster that is filled
    // in blocks straight after (filled_raster); every other construction is
    // the ordinary one.
    template <typename U>
    void construct(U*, UnwrittenPixel) noexcept {
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        std::construct_at(p, std::forward<Args>(args)...);
    }
    // A copy owes nothing to the thread that drew the original.
    RasterAllocator select_on_container_copy_construction() const { return {}; }

    const std::shared_ptr<RasterMemory>& memory() const { return memory_; }
    template <typename U>
    friend bool operator==(const RasterAllocator& a, const RasterAllocator<U>& b) {
        return a.memory_ == b.memory();
    }

  private:
    std::shared_ptr<RasterMemory> memory_;
};

using RasterPixels = std::vector<Rgba, RasterAllocator<Rgba>>;

// `count` pixels of `colour` from `memory` (null: the heap), written once, in
// blocks.
RasterPixels filled_raster(std::size_t count, Rgba colour, std::shared_ptr<RasterMemory> memory);

}  // namespace ts::render
