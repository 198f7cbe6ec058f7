#pragma once
// Column pieces ("blocks"): fragments stacked one below the other at a line
// distance, and the order in which a reader takes the blocks of a page.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "text/fragment_merge.hpp"

namespace ts::text {

struct Block {
    std::size_t first = 0;  // [first, last) of BlockLayout::fragments
    std::size_t last = 0;
    FrameBox box;
};

// Every block's fragments in one list, block after block, each block's in
// the order they joined; a page of many small blocks costs no allocation
// per block.
struct BlockLayout {
    std::vector<std::size_t> fragments;
    std::vector<Block> blocks;

    std::span<const std::size_t> fragments_of(const Block& block) const {
        return std::span(fragments).subspan(block.first, block.last - block.first);
    }
};

// Takes the fragments from the top down and adds each to the first block
// whose last fragment it continues, or opens a new block. `finite`: the
// fragments' box edges are all finite and their heights never undefined, as
// the caller knows; then no operand of a block test is undefined, and plain
// comparisons serve. Nothing when the fragments pile onto the same spots so
// densely that finding their blocks would take far longer than any real
// page's: the work is bounded by a budget linear in the fragments.
std::optional<BlockLayout> build_blocks(const std::vector<Fragment>& fragments,
                                        bool finite = false);

// The blocks in reading order (indices): repeatedly the topmost block, unless
// a block stands to its left beside it, which then comes first. Nothing when
// finding the blocks beside the topmost ones would take far longer than any
// real page's: the work is bounded by a budget linear in the blocks.
std::optional<std::vector<std::size_t>> order_blocks(const std::vector<Block>& blocks);

}  // namespace ts::text
