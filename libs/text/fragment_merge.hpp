#pragma once
// Pieces of text lines ("fragments") and the joining of pieces that lie on
// one line close beside each other.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "text/line_order.hpp"

namespace ts::text {

// Glyphs drawn one after another along one baseline.
struct Fragment {
    GlyphRange own;
    FrameBox box;         // union of its glyph boxes
    float height = 0.1f;  // tallest glyph height
};

// The ranges merged into each fragment that a merge left, in merge order,
// all in one list: a merge step then only links pieces, and a fragment
// carries no list of its own to allocate, grow and move.
class MergedRanges {
  public:
    MergedRanges() = default;
    // `starts`: per fragment and one past the last, where its ranges start.
    MergedRanges(std::vector<std::uint32_t> starts, std::vector<GlyphRange> ranges)
        : starts_(std::move(starts)), ranges_(std::move(ranges)) {}

    // Those of fragment `f` of the merged list.
    std::span<const GlyphRange> of(std::size_t f) const {
        if (starts_.empty()) return {};
        return std::span(ranges_).subspan(starts_[f], starts_[f + 1] - starts_[f]);
    }

  private:
    std::vector<std::uint32_t> starts_;  // none when no fragment merged
    std::vector<GlyphRange> ranges_;
};

// True when fragment `b` may be merged into fragment `a`: midlines within
// 0.3 of the smaller height, heights within 35 % (measured as a/b), and a
// horizontal gap below 1.2 of the smaller height.
bool fragments_mergeable(const Fragment& a, const Fragment& b);

// What merging `b` into `a` does to `a`'s shape: its box grows to take b's,
// and its height becomes the larger one.
void absorb_fragment(Fragment& a, const Fragment& b);

// Fragments that may join each other fall into groups that never join
// across. A group of at most this many is merged by looking at every
// fragment in it, a larger one through an index; both give the same result.
inline constexpr std::size_t kListedMergeAtMost = 256;

// Repeatedly merges the first mergeable pair (a, b) in list order (a first,
// then b, over all b other than a), until no pair is left. b leaves the list;
// the others keep their order. Returns the ranges merged into each fragment
// left: a merge appends b's own range to a's, followed by those merged into b.
// Nothing, with the list left part merged, when the fragments pile up so
// densely that merging them would take far longer than any real page's:
// the work is bounded by a budget linear in the fragments.
std::optional<MergedRanges> merge_fragments(std::vector<Fragment>& fragments,
                                            std::size_t listed_at_most = kListedMergeAtMost);

}  // namespace ts::text
