#include "text/text_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include "text/block_grid.hpp"
#include "text/float_order.hpp"
#include "text/key_sort.hpp"
#include "text/least_key_tree.hpp"

namespace ts::text {

namespace {

FrameBox unite_blocks(const FrameBox& a, const FrameBox& b) {
    return {min_f(a.x0, b.x0), min_f(a.y0, b.y0), max_f(a.x1, b.x1), max_f(a.y1, b.y1)};
}

// Whether fragment `f` continues the block with box `box` whose last
// fragment is `last`.
// The block's box is tested first: it lies in a compact list, where the
// last fragment is met scattered about, and it rules out most blocks.
// `Order`: Plain where build_blocks is told every operand is finite.
template <typename Order>
bool continues_block(const Fragment& f, const FrameBox& box, const Fragment& last) {
    const float overlap = Order::lo(f.box.x1, box.x1) - Order::hi(f.box.x0, box.x0);
    const float narrower = Order::lo(f.box.x1 - f.box.x0, box.x1 - box.x0);
    if (!(overlap > 0.3f * Order::hi(narrower, 1.0f))) return false;
    const float below = f.box.y0 - last.box.y1;
    if (!(-0.5f * last.height < below && below < 1.1f * Order::hi(f.height, last.height)))
        return false;
    return std::fabs(last.height / f.height - 1.0f) < 0.6f;
}

bool is_finite(float v) { return std::isfinite(v); }

// Indices below `count` that `keep` accepts, sorted by a float key in its
// total order, ties by index.
template <typename Key, typename Keep>
std::vector<std::size_t> sorted_by_key(std::size_t count, Key key, Keep keep) {
    // The indices kept, listed from the first one left out: while all are
    // kept, a key's position is its index, and no list is written to be
    // read back.
    std::vector<std::size_t> kept;
    bool any_left_out = false;
    std::vector<std::uint64_t> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!keep(i)) {
            if (!any_left_out) {
                any_left_out = true;
                kept.resize(i);
                std::iota(kept.begin(), kept.end(), std::size_t{0});
            }
            continue;
        }
        if (any_left_out) kept.push_back(i);
        keys.push_back(unsigned_order_key(key(i)));
    }
    // Keys already in order, as the tops of blocks opened top-down nearly
    // always are, need no sort: ties by index leave every index in place.
    std::vector<std::size_t> order;
    if (std::is_sorted(keys.begin(), keys.end())) {
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
    } else {
        order = positions_by_spread_key(keys);
    }
    if (any_left_out)
        for (std::size_t& pos : order) pos = kept[pos];
    return order;
}

// How many blocks the walk down from a topmost block passes before the
// blocks on its left are looked for in the tree of right edges instead.
constexpr std::size_t kWalkDownAlone = 64;

// Blocks sorted by a key, from which blocks are taken out: walks skip the
// ones taken, each jump shortened for the next walk (path halving), so that
// walking from the front stays cheap however many were taken before.
// Positions are counted in 32 bits, as blocks are fragments' (see
// order_blocks).
class RemainingBlocks {
  public:
    // `order`: the blocks in key order.
    explicit RemainingBlocks(std::vector<std::size_t> order)
        : order_(std::move(order)), next_(order_.size() + 1) {
        std::iota(next_.begin(), next_.end(), std::uint32_t{0});
    }

    // The position of the first remaining block at or after `pos`
    // (size() when none).
    std::size_t first_from(std::size_t pos) {
        while (next_[pos] != pos) {
            next_[pos] = next_[next_[pos]];
            pos = next_[pos];
        }
        return pos;
    }
    std::size_t size() const { return order_.size(); }
    std::size_t at(std::size_t pos) const { return order_[pos]; }
    void take(std::size_t pos) { next_[pos] = static_cast<std::uint32_t>(pos + 1); }

  private:
    std::vector<std::size_t> order_;
    std::vector<std::uint32_t> next_;  // positions; a taken one points further on
};

// The blocks that `keep` accepts, by right edge, as RemainingBlocks: their
// right edges are read in walking order, and a block is taken out by index.
class ByRightEdge {
  public:
    template <typename Keep>
    ByRightEdge(const std::vector<Block>& blocks, Keep keep)
        : remaining_(sorted_by_key(
              blocks.size(), [&](std::size_t b) { return blocks[b].box.x1; }, keep)),
          position_(blocks.size(), kNone),
          right_(remaining_.size()) {
        for (std::size_t pos = 0; pos < remaining_.size(); ++pos) {
            const std::size_t b = remaining_.at(pos);
            position_[b] = static_cast<std::uint32_t>(pos);
            right_[pos] = blocks[b].box.x1;
        }
    }

    std::size_t first_from(std::size_t pos) { return remaining_.first_from(pos); }
    std::size_t size() const { return remaining_.size(); }
    std::size_t at(std::size_t pos) const { return remaining_.at(pos); }
    float right_at(std::size_t pos) const { return right_[pos]; }
    // Takes out block `b`, if it is listed.
    void take_block(std::size_t b) {
        if (position_[b] != kNone) remaining_.take(position_[b]);
    }

  private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    RemainingBlocks remaining_;
    std::vector<std::uint32_t> position_;  // per block
    std::vector<float> right_;             // per position
};

// The grid entries that block building may walk, per fragment and at least.
// Pages walk at most about a dozen per fragment; piles of small fragments in
// cells sized for far larger ones walk thousands each, and time grows with
// the square of the pile. Past the budget the page is given up.
constexpr std::size_t kWalkedPerFragment = 128;
constexpr std::size_t kWalkedAtLeast = std::size_t{1} << 23;

// The blocks that block order may meet in its searches beside topmost
// blocks, per block and at least. Pages meet a few per block at most; many
// tall topmost blocks above a row of small ones that start in their lower
// halves, never beside them, meet the whole row each, and time grows with
// the product. Past the budget the page is given up.
constexpr std::size_t kMetPerBlock = 32;
constexpr std::size_t kMetAtLeast = std::size_t{1} << 23;

}  // namespace

// A fragment can only continue a block whose last fragment ends between
// 1.76 heights above the fragment's top and 0.8 heights below it (heights
// within 60 % of each other), and whose box overlaps it horizontally: the
// grid offers those blocks, a few cells' worth, and the first block of them
// that the fragment continues takes it. Blocks whose horizontal edges are
// not finite are in the grid too, their columns reaching the end ones.
std::optional<BlockLayout> build_blocks(const std::vector<Fragment>& fragments, bool finite) {
    const std::vector<std::size_t> by_top = sorted_by_key(
        fragments.size(), [&](std::size_t f) { return fragments[f].box.y0; },
        [](std::size_t) { return true; });

    block_grid::BlockGrid grid(fragments);
    // Each fragment opens at most one block: the lists per block are sized
    // once and written by index, where growing them moved them several
    // times over, and each push cost a call. The lists of indices here and
    // in order_blocks are written before they are read: made without the
    // fill of a vector's values, a pass over memory for nothing.
    std::size_t block_count = 0;
    std::vector<FrameBox> boxes(fragments.size());  // per block
    // Per block: its last fragment.
    const auto last_of = std::make_unique_for_overwrite<std::size_t[]>(fragments.size());
    const auto block_of = std::make_unique_for_overwrite<std::size_t[]>(fragments.size());
    const std::size_t walk_budget = kWalkedPerFragment * fragments.size() + kWalkedAtLeast;
    for (std::size_t fi : by_top) {
        const Fragment& f = fragments[fi];
        std::optional<std::size_t> chosen;
        const auto consider = [&](std::size_t b) {
            if (chosen && *chosen < b) return;
            const Fragment& last = fragments[last_of[b]];
            if (finite ? continues_block<Plain>(f, boxes[b], last)
                       : continues_block<NanIgnoring>(f, boxes[b], last))
                chosen = b;
        };
        if (is_finite(f.box.y0) && is_finite(f.height)) {
            grid.for_each_near(f, consider);
            if (grid.entries_walked() > walk_budget) return std::nullopt;
        }
        if (chosen) {
            last_of[*chosen] = fi;
            boxes[*chosen] = unite_blocks(boxes[*chosen], f.box);
            block_of[fi] = *chosen;
            grid.enter(*chosen, boxes[*chosen], fragments[fi]);
        } else {
            const std::size_t b = block_count++;
            block_of[fi] = b;
            boxes[b] = f.box;
            last_of[b] = fi;
            // Where f's edges gave the question its columns, the block
            // enters where f was looked for.
            if (!grid.open(b, f)) grid.enter(b, f.box, f);
        }
    }

    // The fragments joined their blocks in top-down order: laid out again in
    // that order, each block's range keeps its joining order.
    BlockLayout layout;
    layout.blocks.resize(block_count);
    for (std::size_t fi : by_top) ++layout.blocks[block_of[fi]].last;
    std::size_t start = 0;
    for (std::size_t b = 0; b < block_count; ++b) {
        Block& block = layout.blocks[b];
        block.box = boxes[b];
        block.first = start;
        start += block.last;
        block.last = block.first;
    }
    layout.fragments.resize(fragments.size());
    for (std::size_t fi : by_top) layout.fragments[layout.blocks[block_of[fi]].last++] = fi;
    return layout;
}

// The topmost remaining block T is found in a set ordered by top edge. T
// stays the topmost block until it is taken itself, and its candidates (the
// blocks beside it on its left) only leave meanwhile, so they are found once
// per T and then taken in order.
//
// Where candidates can be, with lo and hi the minimum and maximum that
// ignore an undefined operand: B stands beside T, to its left, when
// B.x1 <= T.x0 + 1 and overlap = lo(B.y1, T.y1) - hi(B.y0, T.y0) exceeds
// 0.5 lo(hB, hT), hB and hT the differences of bottom and top.
//  1. A top of +inf or a bottom of -inf, on either side, makes the overlap
//     -inf or undefined: no pair.
//  2. B upside down with finite rows (hB < 0): overlap <= hB, while the
//     bound is 0.5 hB > hB, or 0.5 hT > hT >= overlap where T is upside
//     down too: B stands beside none.
//  3. B's top defined, T's bottom defined: overlap <= T.y1 - B.y0. A bound
//     of 0 or more needs B.y0 < T.y1. A negative one needs hT < 0 besides
//     (2), T upside down with finite rows, where overlap <= hT < 0.5 hT.
//     So B starts above T's bottom; and as T is topmost, B stands at or
//     after T's position in top order: the positions from T's to the first
//     not above T's bottom (to the last where T's bottom is undefined).
//  4. B's top undefined: hi(B.y0, T.y0) = T.y0 and the bound is 0.5 hT, so
//     T's rows must be finite with hT finite; overlap <= hT then needs
//     hT > 0, and overlap > 0 needs B.y1 > T.y0 or B.y1 undefined. T's top
//     only descends, so such a B ending at or above it never comes back.
// The blocks of (3) that end left of T are walked when few stand in T's
// rows, and otherwise found in a tree of least right edges over the
// positions, which passes over the blocks on T's right at no cost each.
// Those of (4) are few and kept apart, by right edge.
std::optional<std::vector<std::size_t>> order_blocks(const std::vector<Block>& blocks) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const auto regular = [](const FrameBox& box) {
        return is_finite(box.y0) && is_finite(box.y1) && box.y0 <= box.y1;
    };
    // Rows whose bottom is -inf or whose top is +inf meet none (1).
    const auto meets_rows = [](const FrameBox& box) { return box.y1 != -kInf && box.y0 != kInf; };
    // Whether a block may stand beside another one on its left at all (1, 2).
    const auto may_stand_left = [&](const FrameBox& box) {
        return !std::isnan(box.x1) && meets_rows(box) && !(box.y0 > box.y1);
    };
    RemainingBlocks by_top(sorted_by_key(
        blocks.size(), [&](std::size_t b) { return blocks[b].box.y0; },
        [](std::size_t) { return true; }));
    // Blocks and positions in 32 bits: each block is a fragment's, and a
    // page's fragments are counted in 32 bits throughout. Half the bytes of
    // the lists walked stay in cache.
    const auto top_position = std::make_unique_for_overwrite<std::uint32_t[]>(blocks.size());
    // Per position of by_top: what the walk down compares, side by side.
    // How a block there is tested as standing left (3): not at all, or its
    // rows regular, or not.
    enum class Beside : std::uint8_t { kNever, kRegular, kIrregular };
    struct WalkedBlock {
        FrameBox box;
        Beside beside;
    };
    std::vector<WalkedBlock> at_top(by_top.size());
    for (std::size_t pos = 0; pos < by_top.size(); ++pos) {
        const std::size_t b = by_top.at(pos);
        const FrameBox& box = blocks[b].box;
        top_position[b] = static_cast<std::uint32_t>(pos);
        const Beside beside = regular(box)                                 ? Beside::kRegular
                              : !std::isnan(box.y0) && may_stand_left(box) ? Beside::kIrregular
                                                                           : Beside::kNever;
        at_top[pos] = {box, beside};
    }
    std::vector<std::uint8_t> taken(blocks.size(), 0);
    // The right edges of (3) by position: built once a topmost block first
    // needs it. Blocks taken leave it only where a search meets them.
    std::optional<LeastKeyTree> least_right;
    const auto build_least_right = [&] {
        least_right.emplace(by_top.size(), [&](std::size_t pos) -> std::uint32_t {
            const WalkedBlock& walked = at_top[pos];
            if (walked.beside == Beside::kNever || std::isnan(walked.box.x1))
                return LeastKeyTree::kAbsent;
            return static_cast<std::uint32_t>(unsigned_order_key(walked.box.x1));
        });
    };
    // The blocks of (4), by right edge and by bottom (undefined last): a
    // block whose bottom T's top has passed is taken out for good.
    const auto nan_top_may_stand_left = [&](std::size_t b) {
        return std::isnan(blocks[b].box.y0) && may_stand_left(blocks[b].box);
    };
    std::optional<ByRightEdge> nan_tops;
    std::vector<std::size_t> nan_tops_by_bottom;
    std::size_t nan_tops_passed = 0;
    if (std::any_of(blocks.begin(), blocks.end(),
                    [](const Block& block) { return std::isnan(block.box.y0); })) {
        nan_tops.emplace(blocks, nan_top_may_stand_left);
        nan_tops_by_bottom = sorted_by_key(
            blocks.size(),
            [&](std::size_t b) {
                const float y1 = blocks[b].box.y1;
                return std::isnan(y1) ? kInf : y1;
            },
            nan_top_may_stand_left);
    }

    // Whether a block of box bb stands beside one of box tb, to its left,
    // the rows compared in `Order`: between regular blocks, whose rows are
    // finite, no operand is undefined, and Plain gives what NanIgnoring does.
    const auto beside_left = []<typename Order>(const FrameBox& bb, const FrameBox& tb, Order) {
        if (!(bb.x1 <= tb.x0 + 1)) return false;
        const float overlap = Order::lo(bb.y1, tb.y1) - Order::hi(bb.y0, tb.y0);
        return overlap > 0.5f * Order::lo(bb.y1 - bb.y0, tb.y1 - tb.y0);
    };
    std::vector<std::pair<std::int32_t, std::size_t>> beside;  // by x0, then index
    // Blocks met by the searches below, against the budget.
    std::size_t met = 0;
    const std::size_t met_budget = kMetPerBlock * blocks.size() + kMetAtLeast;
    // Offers the blocks that start within the rows of tb, a regular block's,
    // to `beside` as it walks them, reading their boxes in walking order,
    // when there are at most kWalkDownAlone remaining blocks to pass;
    // otherwise offers none.
    const auto walk_down_alone = [&](const FrameBox& tb, std::size_t front) {
        std::size_t by_y = front;
        for (std::size_t steps = 0; steps <= kWalkDownAlone; ++steps) {
            if (by_y == by_top.size()) return true;
            const WalkedBlock& walked = at_top[by_y];
            if (!(walked.box.y0 < tb.y1)) return true;
            if (walked.beside == Beside::kRegular ? beside_left(walked.box, tb, Plain{})
                                                  : walked.beside == Beside::kIrregular &&
                                                        beside_left(walked.box, tb, NanIgnoring{}))
                beside.emplace_back(total_order_key(walked.box.x0), by_top.at(by_y));
            by_y = by_top.first_from(by_y + 1);
        }
        beside.clear();
        return false;
    };
    // The position of by_top past the blocks of (3) for T of box tb at
    // position front: the first whose top is not above tb's bottom, by the
    // total order, where such tops ascend.
    const auto rows_end = [&](const FrameBox& tb, std::size_t front) -> std::size_t {
        if (std::isnan(tb.y1)) return at_top.size();
        const auto above = [&](const WalkedBlock& walked) {
            return total_less(walked.box.y0, tb.y1);
        };
        return static_cast<std::size_t>(
            std::partition_point(at_top.begin() + static_cast<std::ptrdiff_t>(front), at_top.end(),
                                 above) -
            at_top.begin());
    };
    const auto find_candidates = [&](std::size_t t, std::size_t front) {
        const FrameBox& tb = blocks[t].box;
        beside.clear();
        const float right_bound = tb.x0 + 1;
        // An undefined left edge has none on its left.
        if (!meets_rows(tb) || std::isnan(right_bound)) return;
        const auto offer = [&](std::size_t b) {
            const FrameBox& bb = blocks[b].box;
            if (beside_left(bb, tb, NanIgnoring{})) beside.emplace_back(total_order_key(bb.x0), b);
        };
        // T stands at front.
        const bool regular_t = at_top[front].beside == Beside::kRegular;
        if (!regular_t || !walk_down_alone(tb, front)) {
            if (!least_right) build_least_right();
            // A bound of +0 where it is -0: -0 <= +0 as floats, not as keys.
            const auto bound = static_cast<std::uint32_t>(unsigned_order_key(right_bound + 0.0f));
            const std::size_t end = rows_end(tb, front);
            // Each taken block met leaves the tree: met once at most.
            for (std::size_t pos = least_right->first_at_most(front, end, bound); pos < end;
                 pos = least_right->first_at_most(pos + 1, end, bound)) {
                ++met;
                const std::size_t b = by_top.at(pos);
                if (taken[b])
                    least_right->take(pos);
                else
                    offer(b);
            }
        }
        const float height = tb.y1 - tb.y0;
        if (nan_tops && regular_t && height > 0 && height < kInf) {
            while (nan_tops_passed < nan_tops_by_bottom.size() &&
                   blocks[nan_tops_by_bottom[nan_tops_passed]].box.y1 <= tb.y0)
                nan_tops->take_block(nan_tops_by_bottom[nan_tops_passed++]);
            for (std::size_t pos = nan_tops->first_from(0);
                 pos < nan_tops->size() && nan_tops->right_at(pos) <= right_bound;
                 pos = nan_tops->first_from(pos + 1)) {
                ++met;
                offer(nan_tops->at(pos));
            }
        }
        // Most topmost blocks have none beside them, or one.
        if (beside.size() > 1) {
            std::sort(beside.begin(), beside.end());
            beside.erase(std::unique(beside.begin(), beside.end()), beside.end());
        }
    };

    std::vector<std::size_t> order;
    order.reserve(blocks.size());
    std::optional<std::size_t> current;  // the topmost block whose candidates are known
    std::size_t next = 0;
    for (std::size_t top = by_top.first_from(0); top < by_top.size();
         top = by_top.first_from(top)) {
        const std::size_t t = by_top.at(top);
        if (current != t) {
            current = t;
            find_candidates(t, top);
            if (met > met_budget) return std::nullopt;
            next = 0;
        }
        while (next < beside.size() && taken[beside[next].second]) ++next;
        const std::size_t emit = next < beside.size() ? beside[next].second : t;
        order.push_back(emit);
        taken[emit] = true;
        by_top.take(top_position[emit]);
        if (nan_tops) nan_tops->take_block(emit);
    }
    return order;
}

}  // namespace ts::text
