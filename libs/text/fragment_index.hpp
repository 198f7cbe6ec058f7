#pragma once
// The spatial index behind the fragment merge: for one fragment it finds
// every fragment that could be mergeable with it, while fragments grow and
// leave. Used by fragment_merge.cpp alone.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "text/flat_map.hpp"
#include "text/float_order.hpp"
#include "text/fragment_merge.hpp"

namespace ts::text::merge_index {

// What the merge decides on: a fragment's box and height. The merge reads
// these many times per fragment, jumping about, so they are kept in an array
// of their own, half the size of the fragments with their glyph ranges.
struct FragmentShape {
    FrameBox box;
    float height;
};
inline FragmentShape shape_of(const Fragment& f) { return {f.box, f.height}; }

// For a Fragment or a FragmentShape.
template <typename Shaped>
float midline(const Shaped& f) {
    return (f.box.y0 + f.box.y1) / 2;
}

// The test of fragments_mergeable, for a Fragment or a FragmentShape. The
// gap is told first: most fragments looked at lie on the same line further
// along, and it needs no division. `Order`: Plain where every edge and
// height is finite, as then no gap or height worked out is undefined.
template <typename Order = NanIgnoring, typename Shaped>
[[gnu::always_inline]] inline bool shapes_mergeable(const Shaped& a, const Shaped& b) {
    const float hmin = Order::lo(a.height, b.height);
    if (!(Order::hi(a.box.x0 - b.box.x1, b.box.x0 - a.box.x1) < 1.2f * hmin)) return false;
    if (!(std::fabs(midline(a) - midline(b)) < 0.3f * hmin)) return false;
    return std::fabs(a.height / b.height - 1.0f) < 0.35f;
}

// The merge step of absorb_fragment, for a Fragment or a FragmentShape;
// `Order` as for shapes_mergeable, and finite shapes stay finite.
template <typename Order = NanIgnoring, typename Shaped>
[[gnu::always_inline]] inline void absorb_shape(Shaped& a, const Shaped& b) {
    a.box = {Order::lo(a.box.x0, b.box.x0), Order::lo(a.box.y0, b.box.y0),
             Order::hi(a.box.x1, b.box.x1), Order::hi(a.box.y1, b.box.y1)};
    a.height = Order::hi(a.height, b.height);
}

// Inline forms of ilogb, ldexp(1, e) and floor for the index's cell
// arithmetic, which runs several times per merge step: `v` is positive and
// normal, `e` a normal exponent, and `f` far inside the 64-bit range.
inline int binary_exponent(double v) {
    return static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1023;
}
inline double power_of_two(int e) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}
inline std::int64_t floor_to_int(double f) {
    const auto t = static_cast<std::int64_t>(f);
    return static_cast<double>(t) > f ? t - 1 : t;
}

// A spatial index over the fragments that finds, for one fragment, every
// fragment that could be mergeable with it in either direction. Fragments
// live on levels by the binary order of their height; on the level with cell
// size c (heights c to 2c) a fragment is entered in the cells of its midline
// (height c) and of its horizontal extent (width 4c), or, when that extent
// spans many cells, in the row's cell of wide fragments. A fragment that
// moves to other cells gets a new version; its old entries, and those of
// removed fragments, are dropped when a scan meets them. An undefined x
// edge drops out of the gap that decides a merge, so that a fragment with
// one reaches along its row without end on that side: it is entered in its
// row's cell of fragments open on that side, and its own queries walk the
// row that way. Two fragments open on the same side never join. Cells are
// found by hashing; a query wider than the number of cells its row
// ever held walks that row's list of cells instead, so that one as wide as
// a whole merged line meets only the cells that hold something.
class FragmentIndex {
  public:
    explicit FragmentIndex(const std::vector<FragmentShape>& fragments)
        : fragments_(fragments), places_(fragments.size()), states_(fragments.size()) {
        // Entered all at once: the entries are counted by cell, then laid out.
        std::size_t entries = 0;
        for (std::size_t id = 0; id < fragments.size(); ++id) {
            const Place& p = places_[id] = place_of(fragments[id]);
            if (p.regular)
                entries += p.one_cell() ? 1 : static_cast<std::size_t>(p.x_last - p.x_first) + 1;
        }
        cells_.reserve(entries);
        loaded_.reserve(entries);
        loading_ = true;
        for (std::size_t id = 0; id < fragments.size(); ++id) enter(id, places_[id]);
        loading_ = false;
        std::size_t start = 0;
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            CellEntries& cell = cells_.value_at(c);
            cell.begin = start;
            start += std::exchange(cell.count, 0);
        }
        first_entries_.resize(start);
        for (const auto& [cell_index, entry] : loaded_) {
            CellEntries& cell = cells_.value_at(cell_index);
            first_entries_[cell.begin + cell.count++] = entry;
        }
        loaded_ = {};
    }

    void remove(std::size_t id) { states_[id].version = kRemoved; }
    bool alive(std::size_t id) const { return states_[id].version != kRemoved; }

    // After fragment `id` grew: enters it where it now reaches.
    void update(std::size_t id) {
        const Place old = places_[id];
        const Place now = place_of(fragments_[id]);
        // A fragment that turns wide leaves its narrow cells, so that they
        // can empty out.
        if (!old.regular || !now.regular || old.level != now.level || old.y != now.y ||
            old.row_cell != now.row_cell) {
            ++states_[id].version;
            enter(id, now);
            return;
        }
        const Entry entry{static_cast<std::uint32_t>(id), states_[id].version};
        if (!now.one_cell()) {
            for (std::int64_t x = now.x_first; x < old.x_first; ++x)
                add(now.level, now.y, x, entry);
            for (std::int64_t x = old.x_last + 1; x <= now.x_last; ++x)
                add(now.level, now.y, x, entry);
        }
        places_[id] = now;
        states_[id].extent = extent_of(fragments_[id]);
    }

    bool regular(std::size_t id) const { return places_[id].regular; }

    // The x interval that holds every fragment that may be mergeable with
    // `q`: heights within 35 % either way and gaps within 1.2 of the smaller
    // height, a little wider here for rounding; without end on the side of
    // an undefined edge.
    static std::pair<double, double> span_of(const FragmentShape& f) {
        const double h = f.height;
        const auto [x0, x1] = extent_of(f);
        return {x0 - 1.25 * h, x1 + 1.25 * h};
    }

    // Which x edges of `f` are undefined, a bit each.
    static constexpr unsigned kLeftUndefined = 1, kRightUndefined = 2;
    static unsigned undefined_edges(const FragmentShape& f) {
        return (std::isnan(f.box.x0) ? kLeftUndefined : 0u) |
               (std::isnan(f.box.x1) ? kRightUndefined : 0u);
    }

    // Calls `visit(id)` once for every live fragment other than `q` that may
    // be mergeable with `q` either way round.
    template <typename Visit>
    void for_each_near(std::size_t q, Visit visit) {
        auto offer = new_query(q, visit);
        for (const Entry& e : irregular_) offer(e);
        if (!places_[q].regular) {
            for (std::size_t id = 0; id < fragments_.size(); ++id)
                if (alive(id)) offer({static_cast<std::uint32_t>(id), states_[id].version});
            return;
        }
        const auto span = span_of(fragments_[q]);
        scan_rows(q, span, true, span, offer);
    }

    // The same for a regular `q` whose height and midline are those of
    // earlier queries that covered the x interval [done_left, done_right]:
    // only fragments reaching outside it are visited (and some inside it
    // again). A fragment is visited once it reaches into the interval that
    // all the queries together cover, so none that an earlier query passed
    // over is missed when a later one reaches it.
    template <typename Visit>
    void for_each_near_beyond(std::size_t q, double done_left, double done_right, Visit visit) {
        auto offer = new_query(q, visit);
        const auto [left, right] = span_of(fragments_[q]);
        const std::pair covered{std::min(left, done_left), std::max(right, done_right)};
        if (left < done_left) scan_rows(q, {left, done_left}, false, covered, offer);
        if (right > done_right) scan_rows(q, {done_right, right}, false, covered, offer);
    }

  private:
    // Starts a query from `q`: what it gives offers an entry's fragment to
    // `visit` once, when the fragment is alive and the entry current.
    template <typename Visit>
    auto new_query(std::size_t q, Visit& visit) {
        if (++query_ == 0) {
            // The count went round: no fragment may look offered already.
            for (State& state : states_) state.seen = 0;
            query_ = 1;
        }
        states_[q].seen = query_;
        return [this, &visit](const Entry& e) {
            State& state = states_[e.id];
            // A removed fragment's version matches no entry.
            if (state.version != e.version || state.seen == query_) return;
            state.seen = query_;
            visit(e.id);
        };
    }

    // The cells of a row's wide fragments and of those open on one side,
    // before all others; kNoRowCell stands for none of them.
    static constexpr std::int64_t kWide = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kOpenLeft = kWide + 1;
    static constexpr std::int64_t kOpenRight = kWide + 2;
    static constexpr std::int64_t kNoRowCell = kWide + 3;
    static constexpr std::int64_t kMaxCells = 64;
    static constexpr double kHuge = std::numeric_limits<double>::infinity();
    static constexpr float kHugeF = std::numeric_limits<float>::infinity();
    // Cell numbers stay far inside the 64-bit range; a query's reach, which
    // may be endless, is cut off far beyond them.
    static constexpr double kMaxCellNumber = 1e15;
    static constexpr double kBeyondCells = 1e17;

    // Fragment numbers fit 32 bits: each fragment holds a glyph of one page,
    // and four billion glyph records would not fit in memory.
    struct Entry {
        std::uint32_t id;
        std::uint32_t version;
    };
    // The version of a removed fragment. A version counts the fragment's
    // moves, fewer than the fragments, so it never reaches this.
    static constexpr std::uint32_t kRemoved = std::numeric_limits<std::uint32_t>::max();
    struct Place {
        bool regular = false;
        // The one cell of its row it is entered in, or kNoRowCell when it is
        // entered in the cells x_first to x_last.
        std::int64_t row_cell = kNoRowCell;
        bool one_cell() const { return row_cell != kNoRowCell; }
        int level = 0;
        std::int64_t y = 0;
        std::int64_t x_first = 0;
        std::int64_t x_last = 0;
    };
    struct Row {
        int level;
        std::int64_t y;
        bool operator==(const Row&) const = default;
    };
    struct RowHash {
        // Mixed to the low bits, which pick a slot.
        std::size_t operator()(const Row& r) const {
            std::uint64_t h = static_cast<std::uint64_t>(r.y) * 0xC2B2AE3D27D4EB4Full;
            h ^= static_cast<std::uint64_t>(r.level) * 0x165667B19E3779F9ull;
            h ^= h >> 31;
            h *= 0x94D049BB133111EBull;
            h ^= h >> 29;
            return static_cast<std::size_t>(h);
        }
    };
    struct Cell {
        int level;
        std::int64_t y;
        std::int64_t x;
        bool operator==(const Cell&) const = default;
    };
    // The column is mixed in with the row: neighbouring cells in
    // neighbouring slots would lay each row out as a run of slots, and the
    // probes for another row's cell walk through every run it meets.
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            std::uint64_t h =
                RowHash{}({c.level, c.y}) ^ static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 32;
            return static_cast<std::size_t>(h);
        }
    };
    // Every cell a row ever held, each once (row cells aside): its x and its
    // number in cells_.
    using RowCells = std::vector<std::pair<std::int64_t, std::size_t>>;
    static constexpr std::size_t kNoMore = std::numeric_limits<std::size_t>::max();
    // A cell's entries: those made while the index was first filled lie
    // together in one array, later ones in a list through more_entries_,
    // which holds every cell's later entries without an allocation per cell.
    struct CellEntries {
        std::size_t begin = 0;  // in first_entries_
        std::size_t count = 0;
        std::size_t more = kNoMore;  // the first later entry in more_entries_
        bool listed = false;         // in its row's RowCells
    };
    struct LaterEntry {
        Entry entry;
        std::size_t next;  // in more_entries_, kNoMore at the end
    };

    // Offers the entries of the cells, on the levels and rows near `q`, that
    // reach into `range`, and of the rows' fragments open on a side where
    // `q` is not, when their fragments reach into `reach_into`; with `wide`,
    // also the rows' wide fragments.
    template <typename Offer>
    void scan_rows(std::size_t q, std::pair<double, double> range, bool wide,
                   std::pair<double, double> reach_into, Offer& offer) {
        const auto [left, right] = range;
        const FragmentShape& f = fragments_[q];
        // Midlines within 0.3 of the smaller height.
        const double h = f.height;
        const double mid = midline(f);
        const unsigned undefined = undefined_edges(f);
        for (int level = binary_exponent(0.6 * h); level <= binary_exponent(1.6 * h); ++level) {
            if (std::find(levels_.begin(), levels_.end(), level) == levels_.end()) continue;
            const double c = power_of_two(level);
            // Fragments on this level are less than 2c tall.
            const double reach = 0.31 * min_ignoring_nan(h, 2 * c);
            const std::int64_t y_first = floor_to_int((mid - reach) / c);
            const std::int64_t y_last = floor_to_int((mid + reach) / c);
            const bool any_wide = wide && std::find(wide_levels_.begin(), wide_levels_.end(),
                                                    level) != wide_levels_.end();
            const bool any_open =
                std::find(open_levels_.begin(), open_levels_.end(), level) != open_levels_.end();
            const std::int64_t x_first =
                floor_to_int(std::clamp(left / (4 * c), -kBeyondCells, kBeyondCells));
            const std::int64_t x_last =
                floor_to_int(std::clamp(right / (4 * c), -kBeyondCells, kBeyondCells));
            for (std::int64_t y = y_first; y <= y_last; ++y) {
                const RowCells* row = rows_.find({level, y});
                if (!row) continue;
                if (any_wide)
                    if (CellEntries* cell = cells_.find({level, y, kWide}))
                        scan(*cell, {-kHuge, kHuge}, offer);
                if (any_open) {
                    if (!(undefined & kLeftUndefined))
                        if (CellEntries* cell = cells_.find({level, y, kOpenLeft}))
                            scan(*cell, reach_into, offer);
                    if (!(undefined & kRightUndefined))
                        if (CellEntries* cell = cells_.find({level, y, kOpenRight}))
                            scan(*cell, reach_into, offer);
                }
                if (static_cast<std::uint64_t>(x_last - x_first) < row->size()) {
                    scan_cells(level, y, x_first, x_last, reach_into, offer);
                } else {
                    for (const auto& [x, cell_index] : *row)
                        if (x_first <= x && x <= x_last)
                            scan(cells_.value_at(cell_index), reach_into, offer);
                }
            }
        }
    }

    // The cells at x_first to x_last of one row, in order. Each look-up is a
    // chain of reads (slot, cell, entries, fragment states) that mostly miss
    // the cache, so a few cells at a time are looked up in stages, each
    // fetching ahead what the next stage reads: the misses of neighbouring
    // cells then overlap instead of following one another.
    template <typename Offer>
    void scan_cells(int level, std::int64_t y, std::int64_t x_first, std::int64_t x_last,
                    std::pair<double, double> reach_into, Offer& offer) {
        constexpr std::int64_t kStage = 8;
        CellEntries* found[kStage];
        for (std::int64_t from = x_first; from <= x_last; from += kStage) {
            const std::int64_t to = std::min(x_last, from + (kStage - 1));
            for (std::int64_t x = from; x <= to; ++x) cells_.prefetch({level, y, x});
            std::size_t count = 0;
            for (std::int64_t x = from; x <= to; ++x) {
                CellEntries* cell = cells_.find({level, y, x});
                if (!cell) continue;
                if (cell->count) __builtin_prefetch(first_entries_.data() + cell->begin);
                found[count++] = cell;
            }
            for (std::size_t k = 0; k < count; ++k) scan(*found[k], reach_into, offer);
        }
    }

    static Place place_of(const FragmentShape& f) {
        Place p;
        const double h = f.height;
        const double mid = midline(f);
        const double x0 = min_ignoring_nan(f.box.x0, f.box.x1),
                     x1 = max_ignoring_nan(f.box.x0, f.box.x1);
        if (!std::isfinite(h) || !(h > 0) || !std::isfinite(mid) || !std::isfinite(x0) ||
            !std::isfinite(x1))
            return p;
        p.level = binary_exponent(h);
        const double c = power_of_two(p.level);
        const double y = mid / c, first = x0 / (4 * c), last = x1 / (4 * c);
        if (std::fabs(y) > kMaxCellNumber || std::fabs(first) > kMaxCellNumber ||
            std::fabs(last) > kMaxCellNumber)
            return p;
        p.regular = true;
        p.y = floor_to_int(y);
        p.x_first = floor_to_int(first);
        p.x_last = floor_to_int(last);
        if (std::isnan(f.box.x0))
            p.row_cell = kOpenLeft;
        else if (std::isnan(f.box.x1))
            p.row_cell = kOpenRight;
        else if (p.x_last - p.x_first >= kMaxCells)
            p.row_cell = kWide;
        return p;
    }

    // Enters fragment `id` at its place `p`.
    void enter(std::size_t id, const Place p) {
        places_[id] = p;
        states_[id].extent = extent_of(fragments_[id]);
        const Entry entry{static_cast<std::uint32_t>(id), states_[id].version};
        if (!p.regular) {
            irregular_.push_back(entry);
            return;
        }
        if (std::find(levels_.begin(), levels_.end(), p.level) == levels_.end())
            levels_.push_back(p.level);
        if (p.one_cell()) {
            add(p.level, p.y, p.row_cell, entry);
            std::vector<int>& levels = p.row_cell == kWide ? wide_levels_ : open_levels_;
            if (std::find(levels.begin(), levels.end(), p.level) == levels.end())
                levels.push_back(p.level);
            return;
        }
        for (std::int64_t x = p.x_first; x <= p.x_last; ++x) add(p.level, p.y, x, entry);
    }

    void add(int level, std::int64_t y, std::int64_t x, const Entry& entry) {
        const std::size_t cell_index = cells_.index_of({level, y, x});
        CellEntries& cell = cells_.value_at(cell_index);
        if (!cell.listed) {
            // A row of wide or open fragments alone is still found.
            RowCells& row = rows_[{level, y}];
            if (x > kNoRowCell) row.emplace_back(x, cell_index);
            cell.listed = true;
        }
        if (loading_) {
            ++cell.count;
            loaded_.emplace_back(cell_index, entry);
            return;
        }
        more_entries_.push_back({entry, cell.more});
        cell.more = more_entries_.size() - 1;
    }

    // The x extent of a fragment as reaching into a query sees it: without
    // end on the side of an undefined edge.
    static std::pair<float, float> extent_of(const FragmentShape& f) {
        if (std::isnan(f.box.x0)) return {-kHugeF, f.box.x1};
        if (std::isnan(f.box.x1)) return {f.box.x0, kHugeF};
        return {std::min(f.box.x0, f.box.x1), std::max(f.box.x0, f.box.x1)};
    }

    // Offers the current entries of a cell whose fragments reach into
    // `reach_into` and drops the entries that are not current. The cell's
    // bounds alone would let in fragments up to a cell away, to be tested
    // again on every step of a growing line.
    template <typename Offer>
    void scan(CellEntries& cell, std::pair<double, double> reach_into, Offer& offer) {
        const auto [left, right] = reach_into;
        const auto keep_current = [&](Entry* first, std::size_t count) {
            std::size_t kept = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const State& state = states_[first[k].id];
                if (state.version != first[k].version) continue;
                first[kept++] = first[k];
                if (state.extent.second >= left && state.extent.first <= right) offer(first[k]);
            }
            return kept;
        };
        cell.count = keep_current(first_entries_.data() + cell.begin, cell.count);
        for (std::size_t* at = &cell.more; *at != kNoMore;) {
            LaterEntry& later = more_entries_[*at];
            const State& state = states_[later.entry.id];
            if (state.version != later.entry.version) {
                *at = later.next;
                continue;
            }
            if (state.extent.second >= left && state.extent.first <= right) offer(later.entry);
            at = &later.next;
        }
    }

    const std::vector<FragmentShape>& fragments_;  // kept up to date by the merge
    std::vector<Place> places_;
    // What a scan reads of each fragment it meets, together in one place
    // rather than in the fragments and several arrays, each met scattered,
    // and in 16 bytes, so that four share a cache line.
    struct State {
        std::uint32_t seen = 0;          // the last query that offered it
        std::uint32_t version = 0;       // counted up when it moves; kRemoved once gone
        std::pair<float, float> extent;  // see extent_of
    };
    std::vector<State> states_;
    std::uint32_t query_ = 0;
    FlatMap<Row, RowCells, RowHash> rows_;
    FlatMap<Cell, CellEntries, CellHash> cells_;
    std::vector<Entry> first_entries_;
    std::vector<LaterEntry> more_entries_;
    bool loading_ = false;
    std::vector<std::pair<std::size_t, Entry>> loaded_;  // cell number and entry, while filled
    std::vector<int> levels_;       // levels where a regular fragment was ever entered
    std::vector<int> wide_levels_;  // levels where a wide fragment was ever entered
    std::vector<int> open_levels_;  // levels where an open fragment was ever entered
    std::vector<Entry> irregular_;
};

}  // namespace ts::text::merge_index
