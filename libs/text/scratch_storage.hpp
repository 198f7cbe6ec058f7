#pragma once
// Working storage kept on its thread from one page to the next. A page's
// assembly fills arrays that scale with its glyphs, megabytes in all; freed
// at the end of the page, the allocator hands much of that memory back to
// the system, and the next page then took a fault per 4 KB it wrote again.
// Freed scratch blocks stay with the thread instead, up to a bound, and the
// next request of the same size class takes one back. What a block held
// before never shows: a scratch vector is value-initialised as any vector
// is, and an array for overwrite is written in full before it is read, as
// with std::make_unique_for_overwrite.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace ts::text {

// What the kept blocks of one thread may hold at most: past it, a block is
// freed when its use ends, so that one huge page does not pin its scratch.
inline constexpr std::size_t kKeptScratchBytes = std::size_t{8} << 20;

// Blocks below this go to the allocator as they are: they are few, and its
// own free lists keep them mapped.
inline constexpr std::size_t kSmallestScratchBlock = std::size_t{16} << 10;

// The bytes a block for `bytes` takes: rounded up to one of eight steps per
// power of two, so that pages of nearly the same size share blocks.
std::size_t scratch_block_bytes(std::size_t bytes);

// A block of scratch_block_bytes(bytes), kept or new; give it back with the
// same `bytes`.
void* take_scratch_block(std::size_t bytes);
void give_back_scratch_block(void* block, std::size_t bytes) noexcept;

// What the kept blocks of this thread hold now.
std::size_t kept_scratch_bytes();

// A std::vector allocator drawing on the kept blocks.
template <typename T>
struct ScratchAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;
    ScratchAllocator() = default;
    template <typename U>
    ScratchAllocator(const ScratchAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take_scratch_block(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_back_scratch_block(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const ScratchAllocator<U>&) const noexcept {
        return true;
    }
};

// A working array of one pass, on kept storage.
template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

// Gives back the block of a ScratchArray.
template <typename T>
struct ScratchDeleter {
    std::size_t count = 0;
    void operator()(T* p) const noexcept { give_back_scratch_block(p, count * sizeof(T)); }
};

// An array of `count` elements left unset, each to be written before it is
// read: std::make_unique_for_overwrite on kept storage.
template <typename T>
using ScratchArray = std::unique_ptr<T[], ScratchDeleter<T>>;

template <typename T>
ScratchArray<T> make_scratch_for_overwrite(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the elements are neither made nor destroyed one by one");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return ScratchArray<T>(static_cast<T*>(take_scratch_block(count * sizeof(T))),
                           ScratchDeleter<T>{count});
}

}  // namespace ts::text
