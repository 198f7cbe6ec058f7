#include "text/fragment_merge.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "text/float_lanes.hpp"
#include "text/float_order.hpp"
#include "text/fragment_index.hpp"
#include "text/joinable_fragments.hpp"
#include "text/key_sort.hpp"

namespace ts::text {

namespace {

using merge_index::absorb_shape;
using merge_index::FragmentIndex;
using merge_index::FragmentShape;
using merge_index::groups_that_may_join;
using merge_index::JoinGroups;
using merge_index::midline;
using merge_index::shape_of;
using merge_index::shapes_mergeable;

// Pair comparisons per fragment allowed when looking whether any two
// fragments are mergeable at all.
constexpr std::size_t kPairCheckBudgetPerFragment = 16;
// Neighbours in list order compared before that, in all.
constexpr std::size_t kNeighbourPairsFirst = 256;
// Groups of more fragments than this are cut at wide gaps between their
// midlines before they are merged.
constexpr std::size_t kCutAbove = 64;
// The work the indexed merge may take, per fragment and at least. Pages
// offer at most a few dozen fragments per fragment; glyphs piled onto one
// line in several sizes offer every piece of the pile to every query, and
// time grows with the square of the pile. Past the budget the page is
// given up.
constexpr std::size_t kMergeWorkPerFragment = 128;
constexpr std::size_t kMergeWorkAtLeast = std::size_t{1} << 23;

// The fragments near the cursor's fragment, in index order. They are kept
// while queries stay on one fragment whose height, midline and undefined
// edges do not change: meanwhile other fragments only leave, and the
// fragment's growth adds only those near its new ends. A line that grows
// one piece at a time then costs a query per piece instead of a walk over
// every piece still inside it.
class NearFragments {
  public:
    explicit NearFragments(FragmentIndex& index, const std::vector<FragmentShape>& fragments)
        : index_(index), fragments_(fragments), listed_(fragments.size(), 0) {}

    // How many fragments the queries so far were offered or walked, and
    // ids moved in the list a sixteenth each (a move costs far less): the
    // work of the merge, which grows with the square of a pile.
    std::size_t work() const { return work_; }

    // The smallest live index below `limit` that `pick` accepts among the
    // fragments near `q`, offered to `pick` in ascending order until it
    // accepts one.
    template <typename Pick>
    std::optional<std::size_t> first(std::size_t q, std::size_t limit, Pick pick) {
        if (limit == 0) return std::nullopt;
        if (!index_.regular(q)) return first_uncached(q, limit, pick);
        refresh(q);
        // Fragments that left meanwhile are dropped from the part walked.
        std::size_t kept = 0, at = 0;
        std::optional<std::size_t> found;
        for (; at < ids_.size() && ids_[at] < limit; ++at) {
            ++work_;
            const std::size_t id = ids_[at];
            if (!index_.alive(id)) continue;
            ids_[kept++] = id;
            if (pick(id)) {
                found = id;
                ++at;
                break;
            }
        }
        if (kept < at) {
            ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(kept),
                       ids_.begin() + static_cast<std::ptrdiff_t>(at));
            work_ += (ids_.size() - kept) / kMovedPerWork;
        }
        return found;
    }

  private:
    // The index offers the fragments near `q` in no order: they are put in
    // order first, as `pick` may keep track of what it was offered.
    template <typename Pick>
    std::optional<std::size_t> first_uncached(std::size_t q, std::size_t limit, Pick pick) {
        owner_.reset();
        added_.clear();
        index_.for_each_near(q, [&](std::size_t id) {
            ++work_;
            if (id < limit) added_.push_back(id);
        });
        std::sort(added_.begin(), added_.end());
        for (std::size_t id : added_)
            if (pick(id)) return id;
        return std::nullopt;
    }

    void refresh(std::size_t q) {
        const FragmentShape& f = fragments_[q];
        const float mid = midline(f);
        const auto [left, right] = FragmentIndex::span_of(f);
        const unsigned undefined = FragmentIndex::undefined_edges(f);
        const bool same = owner_ == q && std::memcmp(&height_, &f.height, sizeof height_) == 0 &&
                          std::memcmp(&mid_, &mid, sizeof mid_) == 0 && undefined_ == undefined;
        added_.clear();
        // Ids already kept come again where a query overlaps an earlier one.
        const auto keep = [this](std::size_t id) {
            ++work_;
            if (listed_[id] == generation_) return;
            listed_[id] = generation_;
            added_.push_back(id);
        };
        if (!same) {
            ids_.clear();
            ++generation_;
            index_.for_each_near(q, keep);
            owner_ = q;
            height_ = f.height;
            mid_ = mid;
            undefined_ = undefined;
        } else if (left < left_ || right > right_) {
            index_.for_each_near_beyond(q, left_, right_, keep);
        }
        if (!added_.empty()) {
            std::sort(added_.begin(), added_.end());
            if (ids_.empty() || ids_.back() < added_.front()) {
                ids_.insert(ids_.end(), added_.begin(), added_.end());
            } else if (added_.size() <= kFewAdded) {
                // A line growing at its ends adds a few ids to a list that
                // may hold many more: each goes in where it belongs.
                auto from = ids_.begin();
                for (std::size_t id : added_)
                    from = ids_.insert(std::lower_bound(from, ids_.end(), id), id);
                work_ += static_cast<std::size_t>(ids_.end() - from) / kMovedPerWork;
            } else {
                merged_.clear();
                std::merge(ids_.begin(), ids_.end(), added_.begin(), added_.end(),
                           std::back_inserter(merged_));
                ids_.swap(merged_);
            }
        }
        left_ = same ? min_ignoring_nan(left_, left) : left;
        right_ = same ? max_ignoring_nan(right_, right) : right;
    }

    static constexpr std::size_t kFewAdded = 8;
    static constexpr std::size_t kMovedPerWork = 16;

    FragmentIndex& index_;
    const std::vector<FragmentShape>& fragments_;
    std::optional<std::size_t> owner_;
    float height_ = 0;
    float mid_ = 0;
    unsigned undefined_ = 0;  // see FragmentIndex::undefined_edges
    double left_ = 0;
    double right_ = 0;
    std::vector<std::size_t> ids_;             // sorted
    std::vector<std::uint64_t> listed_;        // per fragment: the generation it was kept in
    std::uint64_t generation_ = 0;             // of ids_, counted up when it starts afresh
    std::vector<std::size_t> added_, merged_;  // scratch
    std::size_t work_ = 0;
};

// Finds merge partners through the index.
class IndexedFragments {
  public:
    explicit IndexedFragments(const std::vector<FragmentShape>& shapes)
        : index_(shapes), near_(index_, shapes) {}
    IndexedFragments(const IndexedFragments&) = delete;
    IndexedFragments& operator=(const IndexedFragments&) = delete;

    bool alive(std::size_t id) const { return index_.alive(id); }
    // The smallest live index below `limit`, other than `q`, that `pick`
    // accepts; `pick` sees the candidates in ascending order.
    template <typename Pick>
    std::optional<std::size_t> first(std::size_t q, std::size_t limit, Pick pick) {
        return near_.first(q, limit, pick);
    }
    // After `from` was merged into `into`.
    void merged(std::size_t into, std::size_t from) {
        index_.remove(from);
        index_.update(into);
    }
    std::size_t work() const { return near_.work(); }

  private:
    FragmentIndex index_;
    NearFragments near_;
};

// Four fragments' edges and midlines side by side.
struct LaneBlock {
    Lanes x0, x1, mid;
};

// Finds merge partners by looking at every fragment: for a group of up to
// a few hundred, quicker than building an index and querying it. Fragments
// whose gap or midline rules them out, nearly all, are passed over eight
// at a time, two blocks of four: both are worked out as the pair test
// works them out, against limits of the queried fragment's height, never
// below those of the smaller height that the test takes, so none that the
// test could accept is passed over. `blocks` and `alive` are storage kept
// from group to group.
class ListedFragments {
  public:
    ListedFragments(const std::vector<FragmentShape>& shapes, std::vector<LaneBlock>& blocks,
                    std::vector<std::uint8_t>& alive)
        : shapes_(shapes), blocks_(blocks), alive_(alive) {
        alive_.assign(shapes.size(), 1);
        // Whole pairs of blocks, walked a pair at a time; the lanes past the
        // end, like those of fragments that left, stand beyond any reach.
        blocks_.assign((shapes.size() + 7) / 8 * 2,
                       {Lanes{} + kBeyond, Lanes{} + kBeyond, Lanes{}});
        for (std::size_t id = 0; id < shapes.size(); ++id) take_shape(id);
    }

    bool alive(std::size_t id) const { return alive_[id] != 0; }
    template <typename Pick>
    std::optional<std::size_t> first(std::size_t q, std::size_t limit, Pick pick) const {
        const FragmentShape& s = shapes_[q];
        const Lanes q_x0 = Lanes{} + s.box.x0, q_x1 = Lanes{} + s.box.x1;
        const Lanes q_mid = Lanes{} + midline(s);
        // The test's limits, of the smaller height, are at most these; an
        // undefined height passes over nothing.
        const Lanes reach = Lanes{} + 1.2f * s.height, mid_reach = Lanes{} + 0.3f * s.height;
        const LaneBlock* const blocks = blocks_.data();
        // The lanes of one block that the fragment may reach, a bit each.
        const auto near_lanes = [&](const LaneBlock& b) {
            const Lanes mid_apart = reinterpret_cast<Lanes>(
                reinterpret_cast<LaneMask>(q_mid - b.mid) & (LaneMask{} + 0x7fffffff));
            const LaneMask apart =
                (q_x0 - b.x1 >= reach) | (b.x0 - q_x1 >= reach) | (mid_apart >= mid_reach);
            return ~lane_bits(apart) & 0xfu;
        };
        for (std::size_t base = 0; base < limit; base += 8) {
            const std::uint32_t pair =
                near_lanes(blocks[base / 4]) | near_lanes(blocks[base / 4 + 1]) << 4;
            for (std::uint32_t near = pair; near != 0; near &= near - 1) {
                const std::size_t id = base + static_cast<std::size_t>(std::countr_zero(near));
                if (id >= limit) return std::nullopt;
                if (id != q && alive_[id] && pick(id)) return id;
            }
        }
        return std::nullopt;
    }
    // A listed group is small: its work is bounded by its size squared.
    std::size_t work() const { return 0; }
    void merged(std::size_t into, std::size_t from) {
        alive_[from] = 0;
        LaneBlock& b = blocks_[from / 4];
        b.x0[from % 4] = b.x1[from % 4] = kBeyond;
        take_shape(into);
    }

  private:
    static constexpr float kBeyond = std::numeric_limits<float>::infinity();

    void take_shape(std::size_t id) {
        const FragmentShape& s = shapes_[id];
        LaneBlock& b = blocks_[id / 4];
        const std::size_t lane = id % 4;
        b.x0[lane] = s.box.x0;
        b.x1[lane] = s.box.x1;
        b.mid[lane] = midline(s);
    }

    const std::vector<FragmentShape>& shapes_;
    std::vector<LaneBlock>& blocks_;
    std::vector<std::uint8_t>& alive_;
};

// Per fragment of the whole list, the fragments merged into it in merge
// order, as a chain: each fragment merged in is followed by the ones merged
// into it before. Fragments are counted in 32 bits, as in the merge's index.
class MergeChains {
  public:
    // Links are zeroed: set up without a pass over the fragments.
    explicit MergeChains(std::size_t count) : next_(count), last_(count) {}

    // After `from` was merged into `into`: from's chain follows into's.
    void append(std::size_t into, std::size_t from) {
        next_[last_of(into)] = static_cast<std::uint32_t>(from) + 1;
        last_[into] = static_cast<std::uint32_t>(last_of(from)) + 1;
    }

    // Calls `visit` with each fragment merged into `f`, in merge order.
    template <typename Visit>
    void for_each_merged(std::size_t f, Visit visit) const {
        for (std::uint32_t c = next_[f]; c != 0; c = next_[c - 1]) visit(c - 1);
    }

  private:
    std::size_t last_of(std::size_t f) const { return last_[f] != 0 ? last_[f] - 1 : f; }

    // Fragments are kept counted from 1, so that 0 tells none.
    std::vector<std::uint32_t> next_;  // the fragment after each in its chain
    std::vector<std::uint32_t> last_;  // the last fragment of each chain, none for itself
};

// The fragments of one group, by their place in it; their shapes are in the
// group's own array, in the same places, and grow there as they merge.
struct GroupFragments {
    std::vector<Fragment>& all;
    std::span<const std::size_t> ids;
    MergeChains& chains;

    std::size_t size() const { return ids.size(); }
    Fragment& operator[](std::size_t k) const { return all[ids[k]]; }
};

// The pair search restarts from the front after every merge. Every fragment
// before the cursor is known to have no partner; a merge changes only the
// fragment that grew, so afterwards only the fragments before it that are
// now mergeable with it need a look, and the first of them takes it in. Each
// step is one search for a partner, so the whole pass costs a search per
// fragment and per merge instead of a full pair search per merge. `near`
// (IndexedFragments or ListedFragments) finds the partners; `shapes` are the
// fragments' shapes, kept up to date here. False, with the merge left
// unfinished, once `near` has done more than `budget` work.
//
// After a merge, the look for an earlier fragment taking the grown one in
// and the grown one's own search for a partner walk the same fragments
// before it: one walk does both, the earlier fragment winning. `Order`: see
// shapes_mergeable.
template <typename Order, typename Near>
bool merge_in_list_order(const GroupFragments& fragments, std::vector<FragmentShape>& shapes,
                         Near& near, std::size_t budget) {
    // Inlined where it is called: out of line, it cost a call per merge.
    const auto merge = [&](std::size_t into, std::size_t from) __attribute__((always_inline)) {
        absorb_shape<Order>(shapes[into], shapes[from]);
        fragments.chains.append(fragments.ids[into], fragments.ids[from]);
        near.merged(into, from);
    };
    const std::size_t n = fragments.size();
    std::size_t cursor = 0;
    bool grew = false;  // whether the cursor's fragment grew since its last search
    while (cursor < n) {
        if (!grew) {
            if (!near.alive(cursor)) {
                ++cursor;
                continue;
            }
            const auto partner = near.first(cursor, n, [&](std::size_t b) {
                return shapes_mergeable<Order>(shapes[cursor], shapes[b]);
            });
            if (near.work() > budget) return false;
            if (!partner) {
                ++cursor;
                continue;
            }
            merge(cursor, *partner);
            grew = true;
            continue;
        }
        const std::size_t grown = cursor;
        std::optional<std::size_t> partner;
        bool taken_in = false;
        const auto found = near.first(grown, n, [&](std::size_t id) {
            if (id < grown) {
                if (shapes_mergeable<Order>(shapes[id], shapes[grown])) return taken_in = true;
                if (!partner && shapes_mergeable<Order>(shapes[grown], shapes[id])) partner = id;
                return false;
            }
            // Past the grown fragment no earlier one can take it in.
            if (partner) return true;
            if (shapes_mergeable<Order>(shapes[grown], shapes[id])) partner = id;
            return partner.has_value();
        });
        if (near.work() > budget) return false;
        if (taken_in) {
            merge(*found, grown);
            cursor = *found;
        } else if (partner) {
            merge(grown, *partner);
        } else {
            ++cursor;
            grew = false;
        }
    }
    return true;
}

// Storage that the merge of one group leaves for the next.
struct GroupScratch {
    std::vector<FragmentShape> shapes;
    std::vector<LaneBlock> blocks;
    std::vector<std::uint8_t> alive;
};

// Merges one group in list order; marks the fragments that left it in
// `left`, by their place in the whole list, and gives those that stay
// their grown shapes. False when the merge took more work than `budget`
// holds, which is then used up; else the work is taken from it.
template <typename Order>
bool merge_group(const GroupFragments& fragments, std::size_t listed_at_most, GroupScratch& scratch,
                 std::vector<std::uint8_t>& left, std::size_t& budget) {
    const auto run = [&](auto& near) {
        if (!merge_in_list_order<Order>(fragments, scratch.shapes, near, budget)) return false;
        budget -= near.work();
        for (std::size_t k = 0; k < fragments.size(); ++k) {
            if (!near.alive(k)) {
                left[fragments.ids[k]] = 0;
                continue;
            }
            Fragment& f = fragments[k];
            f.box = scratch.shapes[k].box;
            f.height = scratch.shapes[k].height;
        }
        return true;
    };
    // Of two fragments, the first pair in list order is (first, second),
    // then (second, first), and after a merge none is left: the pair test
    // alone merges them, where a search would first set up its blocks.
    if (fragments.size() == 2) {
        std::vector<FragmentShape>& shapes = scratch.shapes;
        const bool forward = shapes_mergeable<Order>(shapes[0], shapes[1]);
        if (!forward && !shapes_mergeable<Order>(shapes[1], shapes[0])) return true;
        const std::size_t into = forward ? 0 : 1, from = 1 - into;
        absorb_shape<Order>(shapes[into], shapes[from]);
        fragments.chains.append(fragments.ids[into], fragments.ids[from]);
        left[fragments.ids[from]] = 0;
        fragments[into].box = shapes[into].box;
        fragments[into].height = shapes[into].height;
        return true;
    }
    if (fragments.size() <= listed_at_most) {
        ListedFragments near(scratch.shapes, scratch.blocks, scratch.alive);
        return run(near);
    }
    IndexedFragments near(scratch.shapes);
    return run(near);
}

// Whether two of the fragments `ids` are mergeable either way round, so
// that merging has anything to do at all: on most pages no line touches
// another, and building the index would be all the merge costs. Mergeable
// fragments have midlines closer than 0.3 of the smaller height, so only
// neighbours in midline order closer than that of the tallest height are
// compared, at most a few per fragment: a row of many fragments at one
// midline that never join would otherwise compare every pair. True when a
// midline or height is not finite, or when the comparisons run out.
//
// A few neighbours in the groups' list order are compared first, without a
// sort: where pieces of a line are drawn one after another, or where lines
// of glyphs drawn in any order join, some of them are mergeable.
bool any_mergeable_pair(const std::vector<FragmentShape>& fragments, const JoinGroups& groups) {
    const std::vector<std::size_t>& ids = groups.ids;
    std::size_t neighbours = kNeighbourPairsFirst;
    std::size_t begin = 0;
    for (std::size_t end : groups.ends) {
        for (std::size_t k = begin + 1; k < end && neighbours > 0; ++k, --neighbours) {
            const FragmentShape &a = fragments[ids[k - 1]], &b = fragments[ids[k]];
            if (shapes_mergeable(a, b) || shapes_mergeable(b, a)) return true;
        }
        begin = end;
    }
    float tallest = 0;
    std::vector<std::uint64_t> keys(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const FragmentShape& f = fragments[ids[k]];
        const float mid = midline(f);
        if (!std::isfinite(mid) || !std::isfinite(f.height)) return true;
        tallest = max_f(tallest, f.height);
        keys[k] = unsigned_order_key(mid);
    }
    // A little wider than the test itself, for rounding.
    const float window = 0.31f * tallest;
    const std::vector<std::size_t> by_mid = positions_by_key(keys);
    // The shapes in midline order, gathered once, so that the neighbours
    // compared lie side by side.
    std::vector<FragmentShape> shapes(by_mid.size());
    for (std::size_t k = 0; k < by_mid.size(); ++k) shapes[k] = fragments[ids[by_mid[k]]];
    std::size_t budget = kPairCheckBudgetPerFragment * ids.size();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const FragmentShape& a = shapes[i];
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            const FragmentShape& b = shapes[j];
            if (!(midline(b) - midline(a) < window)) break;
            if (budget-- == 0) return true;
            if (shapes_mergeable(a, b) || shapes_mergeable(b, a)) return true;
        }
    }
    return false;
}

// A group's fragments in parts that never join across, each part's in the
// group's list order, part after part in `parts`, with `ends` where each
// ends; none when the group stays whole. The grouping joins fragments up to
// two rows of midlines apart, so that lines of text set close above each
// other, with stray glyphs between them, share a group, and its merge looks
// at every fragment of all of them for each partner. A merged fragment's
// midline lies between its pieces' (it halves the sum of the outer edges),
// and it is never taller than the group's tallest fragment: where the
// group's midlines, in order, leave a gap of 0.3 of that height, what lies
// below the gap and what lies above it, merged or not, stay further apart
// than the pair test allows, as its own float operations round. Merging
// each part in list order then gives what merging the group gives.
// `shapes`: by place in the whole list, all finite.
//
// The midlines are not sorted: they are counted into buckets half a gap
// high, from the lowest up. Two midlines in one bucket are less than a gap
// apart, and stay so as their float difference rounds; the buckets follow
// midline order, so the gaps between the midlines in order are those from
// the highest of each bucket to the lowest of the next one that holds any.
// A sort's comparisons go either way as the page's midlines lie, and were
// mispredicted again and again; the buckets are filled and read without
// branches. A group whose midlines would take more buckets than a few per
// fragment, or whose height is nought, stays whole.
void cut_at_midline_gaps(std::span<const std::size_t> ids, const std::vector<FragmentShape>& shapes,
                         std::vector<std::size_t>& parts, std::vector<std::size_t>& ends) {
    parts.clear();
    ends.clear();
    float tallest = 0, lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (std::size_t id : ids) {
        const FragmentShape& f = shapes[id];
        const float mid = midline(f);
        tallest = std::max(tallest, f.height);
        lowest = std::min(lowest, mid);
        highest = std::max(highest, mid);
    }
    const float gap = 0.3f * tallest;
    if (!(gap > 0)) return;
    const double per_bucket = 2.0 / gap;
    const double last_bucket = (static_cast<double>(highest) - lowest) * per_bucket;
    if (!(last_bucket < 8.0 * static_cast<double>(ids.size()))) return;
    const auto bucket_of = [&](float mid) {
        return static_cast<std::size_t>((static_cast<double>(mid) - lowest) * per_bucket);
    };
    // Per bucket: its lowest and highest midline, none when it is empty.
    const std::size_t buckets = bucket_of(highest) + 1;
    std::vector<float> low(buckets, std::numeric_limits<float>::infinity());
    std::vector<float> high(buckets, -std::numeric_limits<float>::infinity());
    // Per fragment of the group: its bucket, then its part.
    std::vector<std::uint32_t> part_of(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const float mid = midline(shapes[ids[k]]);
        const std::size_t b = bucket_of(mid);
        low[b] = std::min(low[b], mid);
        high[b] = std::max(high[b], mid);
        part_of[k] = static_cast<std::uint32_t>(b);
    }
    // Per bucket: the part its midlines are in, counted up the midlines.
    std::vector<std::uint32_t> part_in(buckets);
    std::uint32_t part = 0;
    float last_mid = lowest;
    for (std::size_t b = 0; b < buckets; ++b) {
        const bool held = low[b] <= high[b];
        part += held & (low[b] - last_mid >= gap);
        part_in[b] = part;
        last_mid = held ? high[b] : last_mid;
    }
    if (part == 0) return;
    for (std::uint32_t& p : part_of) p = part_in[p];
    // Laid out part by part, each in list order.
    ends.assign(std::size_t{part} + 1, 0);
    for (std::uint32_t p : part_of) ++ends[p];
    for (std::size_t p = 1; p < ends.size(); ++p) ends[p] += ends[p - 1];
    parts.resize(ids.size());
    std::vector<std::size_t> fill(ends.size(), 0);
    for (std::size_t p = 1; p < ends.size(); ++p) fill[p] = ends[p - 1];
    for (std::size_t k = 0; k < ids.size(); ++k) parts[fill[part_of[k]]++] = ids[k];
}

}  // namespace

bool fragments_mergeable(const Fragment& a, const Fragment& b) { return shapes_mergeable(a, b); }

void absorb_fragment(Fragment& a, const Fragment& b) { absorb_shape(a, b); }

// A merge inside one group of fragments that never join across changes no
// pair of another group, so merging the groups apart, each in list order,
// gives what merging them together gives: only the fragments that might
// join are merged at all, each group on its own, and the many small groups
// of a page need no index. Each group is merged where its fragments stand
// in the list; the passes read their shapes, taken into an array half the
// fragments' size.
std::optional<MergedRanges> merge_fragments(std::vector<Fragment>& fragments,
                                            std::size_t listed_at_most) {
    std::vector<FragmentShape> shapes(fragments.size());
    for (std::size_t id = 0; id < fragments.size(); ++id) shapes[id] = shape_of(fragments[id]);
    const JoinGroups groups = groups_that_may_join(shapes);
    if (groups.ids.size() < 2 || !any_mergeable_pair(shapes, groups)) return MergedRanges{};
    std::vector<std::uint8_t> left(fragments.size(), 1);
    MergeChains chains(fragments.size());
    GroupScratch scratch;
    std::size_t budget = kMergeWorkPerFragment * fragments.size() + kMergeWorkAtLeast;
    const auto merge_ids = [&](std::span<const std::size_t> ids) {
        const GroupFragments group{fragments, ids, chains};
        if (group.size() == fragments.size()) {
            // The one group of every fragment, in list order: its shapes are
            // all of them, as they stand.
            scratch.shapes.swap(shapes);
        } else {
            scratch.shapes.clear();
            for (std::size_t id : group.ids) scratch.shapes.push_back(shapes[id]);
        }
        return groups.finite
                   ? merge_group<Plain>(group, listed_at_most, scratch, left, budget)
                   : merge_group<NanIgnoring>(group, listed_at_most, scratch, left, budget);
    };
    std::vector<std::size_t> parts, part_ends;
    std::size_t begin = 0;
    for (std::size_t end : groups.ends) {
        const std::span<const std::size_t> ids(groups.ids.data() + begin, end - begin);
        begin = end;
        if (ids.size() > kCutAbove && groups.finite)
            cut_at_midline_gaps(ids, shapes, parts, part_ends);
        else
            part_ends.clear();
        if (part_ends.empty()) {
            if (!merge_ids(ids)) return std::nullopt;
            continue;
        }
        // A part of one fragment has nothing to merge.
        for (std::size_t p = 0, from = 0; p < part_ends.size(); from = part_ends[p++])
            if (part_ends[p] - from > 1 &&
                !merge_ids(std::span<const std::size_t>(parts.data() + from, part_ends[p] - from)))
                return std::nullopt;
    }
    // The ranges are read out before the list closes up over the fragments
    // that left, whose own ranges they are.
    // Each fragment that left is in one chain once: the lists are sized
    // for them up front and written in place.
    const auto staying = static_cast<std::size_t>(std::count(left.begin(), left.end(), 1));
    // The staying fragments are gathered first, each written and counted
    // by its flag, so that the walk over their chains does not branch on
    // the page's scatter.
    const auto stay = std::make_unique_for_overwrite<std::uint32_t[]>(fragments.size());
    for (std::size_t id = 0, at = 0; id < fragments.size(); ++id) {
        stay[at] = static_cast<std::uint32_t>(id);
        at += left[id];
    }
    std::vector<std::uint32_t> starts(staying + 1);
    std::vector<GlyphRange> ranges(fragments.size() - staying);
    std::uint32_t written = 0;
    for (std::size_t at = 0; at < staying; ++at) {
        starts[at] = written;
        chains.for_each_merged(stay[at],
                               [&](std::size_t c) { ranges[written++] = fragments[c].own; });
    }
    starts[staying] = written;
    // Every fragment is copied and the count moves on by its flag: which
    // fragments stay follows the page's scatter, and a branch on it was
    // mispredicted again and again.
    std::size_t kept = 0;
    for (std::size_t id = 0; id < fragments.size(); ++id) {
        fragments[kept] = fragments[id];
        kept += left[id];
    }
    fragments.resize(kept);
    return MergedRanges{std::move(starts), std::move(ranges)};
}

}  // namespace ts::text
