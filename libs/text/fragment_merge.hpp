#pragma once
// Pieces of text lines ("fragments") and the joining of pieces that lie on
// one line close beside each other.
#include <cstddef>
#include <vector>

#include "text/line_order.hpp"

namespace ts::text {

// Glyphs drawn one after another along one baseline, with the ranges of
// other fragments merged into it later.
struct Fragment {
    GlyphRange own;
    std::vector<GlyphRange> extra;  // in merge order
    FrameBox box;                   // union of its glyph boxes
    float height = 0.1f;            // tallest glyph height
};

// True when fragment `b` may be merged into fragment `a`: midlines within
// 0.3 of the smaller height, heights within 35 % (measured as a/b), and a
// horizontal gap below 1.2 of the smaller height.
bool fragments_mergeable(const Fragment& a, const Fragment& b);

// Merges `b` into `a`: a's box grows, its height becomes the larger one, and
// its extra ranges receive b's own range followed by b's extra ranges.
void absorb_fragment(Fragment& a, const Fragment& b);

// Fragments that may join each other fall into groups that never join
// across. A group of at most this many is merged by looking at every
// fragment in it, a larger one through an index; both give the same result.
inline constexpr std::size_t kListedMergeAtMost = 256;

// Repeatedly merges the first mergeable pair (a, b) in list order (a first,
// then b, over all b other than a), until no pair is left. b leaves the list;
// the others keep their order.
void merge_fragments(std::vector<Fragment>& fragments,
                     std::size_t listed_at_most = kListedMergeAtMost);

}  // namespace ts::text
