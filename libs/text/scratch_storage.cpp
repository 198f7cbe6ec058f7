#include "text/scratch_storage.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace ts::text {

namespace {

// The kept blocks of one thread, freed when the thread ends. A page's
// assembly frees a few dozen large arrays: a short list searched whole
// serves, as the pages' sequences of requests repeat.
class KeptBlocks {
  public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks() {
        for (std::size_t k = 0; k < count_; ++k) ::operator delete(blocks_[k].data);
    }

    // A kept block of `bytes` exactly (a block size), if there is one.
    void* take(std::size_t bytes) {
        for (std::size_t k = count_; k-- > 0;) {
            if (blocks_[k].bytes != bytes) continue;
            void* data = blocks_[k].data;
            blocks_[k] = blocks_[--count_];
            total_ -= bytes;
            return data;
        }
        return nullptr;
    }

    // Keeps the block, making room by freeing smaller ones when that is
    // what the bound asks; else frees it.
    void keep(void* data, std::size_t bytes) noexcept {
        while (count_ > 0 && (count_ == blocks_.size() || total_ + bytes > kKeptScratchBytes)) {
            const auto smallest = std::min_element(
                blocks_.begin(), blocks_.begin() + count_,
                [](const Block& a, const Block& b) { return a.bytes < b.bytes; });
            if (smallest->bytes >= bytes) break;
            ::operator delete(smallest->data);
            total_ -= smallest->bytes;
            *smallest = blocks_[--count_];
        }
        if (count_ == blocks_.size() || total_ + bytes > kKeptScratchBytes) {
            ::operator delete(data);
            return;
        }
        blocks_[count_++] = {data, bytes};
        total_ += bytes;
    }

    std::size_t total() const { return total_; }

  private:
    struct Block {
        void* data;
        std::size_t bytes;
    };
    std::array<Block, 64> blocks_{};
    std::size_t count_ = 0;
    std::size_t total_ = 0;
};

thread_local KeptBlocks kept_blocks;

}  // namespace

std::size_t scratch_block_bytes(std::size_t bytes) {
    if (bytes < kSmallestScratchBlock) return bytes;
    const std::size_t step = std::bit_floor(bytes) / 8;
    return (bytes + step - 1) / step * step;
}

void* take_scratch_block(std::size_t bytes) {
    const std::size_t block = scratch_block_bytes(bytes);
    if (block >= kSmallestScratchBlock)
        if (void* kept = kept_blocks.take(block)) return kept;
    return ::operator new(block);
}

void give_back_scratch_block(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t size = scratch_block_bytes(bytes);
    if (size < kSmallestScratchBlock || size > kKeptScratchBytes)
        ::operator delete(block);
    else
        kept_blocks.keep(block, size);
}

std::size_t kept_scratch_bytes() { return kept_blocks.total(); }

}  // namespace ts::text
