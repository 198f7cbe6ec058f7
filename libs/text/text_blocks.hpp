#pragma once
// Column pieces ("blocks"): fragments stacked one below the other at a line
// distance, and the order in which a reader takes the blocks of a page.
#include <cstddef>
#include <vector>

#include "text/fragment_merge.hpp"

namespace ts::text {

struct Block {
    std::vector<std::size_t> fragments;  // in the order they joined
    FrameBox box;
};

// Takes the fragments from the top down and adds each to the first block
// whose last fragment it continues, or opens a new block.
std::vector<Block> build_blocks(const std::vector<Fragment>& fragments);

// The blocks in reading order (indices): repeatedly the topmost block, unless
// a block stands to its left beside it, which then comes first.
std::vector<std::size_t> order_blocks(const std::vector<Block>& blocks);

}  // namespace ts::text
