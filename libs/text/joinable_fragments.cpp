#include "text/joinable_fragments.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <span>

#include "text/key_sort.hpp"

namespace ts::text::merge_index {

namespace {

// Mergeable fragments have midlines closer than 0.3 of the smaller height
// and a horizontal gap below 1.2 of it. In rows of midlines 0.31 of the
// tallest height high they therefore stand in one row or in two
// neighbouring ones, less than 1.3 of the tallest height apart along x.
constexpr double kRowHeight = 0.31;
constexpr double kReach = 1.3;
// Row numbers stay below 2^31, so that a row leaves a 32-bit key at least
// one bit for a left edge.
constexpr double kLastRow = 2147483646.0;
// Passes over the groups before giving up and letting every fragment join.
constexpr int kMaxPasses = 16;
// Lone fragments the grown groups may look at, per fragment and at least,
// before the lone fragments go back into the walk: many groups that each
// reach along rows of many lone fragments would look at them again and
// again, where a walk passes over each row once a pass.
constexpr std::size_t kLoneLooksPerFragment = 32;
constexpr std::size_t kLoneLooksAtLeast = 4096;

// A group's midlines and x extent.
struct Extent {
    float mid_lo, mid_hi, x_lo, x_hi;
};

// One per row a group's midlines span, by key: the row in the high bits.
struct Entry {
    std::uint32_t key;
    std::uint32_t group;
};

// The rows of the entries, as one pass walks them: where each starts, and
// whether it holds a group that grew since its last walk. Rows are of any
// length and scattered groups grow, so both are worked out with no branch
// on the entries: each entry writes its place as the start of the row
// after the last one begun, which the next row's first entry overwrites,
// and the count moves on where the row changes.
struct Rows {
    std::size_t count = 0;
    // One past the last row, and the one after: where the entries end.
    std::vector<std::uint32_t> start;
    // One past the last row: none grew.
    std::vector<std::uint8_t> grew;

    void take(const std::vector<Entry>& sorted, int left_bits, const std::vector<int>& walk_in,
              int pass) {
        const std::size_t n = sorted.size();
        start.resize(n + 2);
        grew.resize(n + 1);
        count = 0;
        // No row is as high as this.
        std::uint64_t last_row = ~std::uint64_t{0};
        bool row_grew = false;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint64_t row = std::uint64_t{sorted[k].key} >> left_bits;
            const bool begins = row != last_row;
            last_row = row;
            start[count] = static_cast<std::uint32_t>(k);
            count += begins;
            row_grew = (row_grew && !begins) | (walk_in[sorted[k].group] == pass);
            grew[count - 1] = row_grew;
        }
        start[count] = start[count + 1] = static_cast<std::uint32_t>(n);
        grew[count] = 0;
    }
    std::uint64_t row_of(const std::vector<Entry>& sorted, std::size_t r, int left_bits) const {
        return std::uint64_t{sorted[start[r]].key} >> left_bits;
    }
};

struct Groups {
    // Fragment numbers fit 32 bits, as in the merge's index: each fragment
    // holds a glyph of one page.
    std::vector<std::uint32_t> parent;
    explicit Groups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    // find and unite run in the row walks' inner loop, and are inlined
    // whatever else shares the unit.
    [[gnu::always_inline]] std::size_t find(std::size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    bool is_root(std::size_t x) const { return parent[x] == x; }
    std::vector<std::uint32_t> taken_in;  // groups joined to another since last cleared
    // Whether a and b were apart.
    [[gnu::always_inline]] bool unite(std::size_t a, std::size_t b) {
        a = find(a);
        b = find(b);
        if (a == b) return false;
        parent[a] = static_cast<std::uint32_t>(b);
        taken_in.push_back(static_cast<std::uint32_t>(a));
        return true;
    }
};

// The groups of more than one fragment, in the order of their roots' group
// numbers, each group's fragments in list order; `fragment_of` gives the
// fragment of each group number. Which fragments stand alone follows the
// page's scatter, so nothing branches on it: a fragment alone is written to
// a spare slot past the groups', and a group end to a spare slot past those
// written.
JoinGroups gathered(Groups& groups, std::span<const std::uint32_t> fragment_of) {
    const std::size_t n = groups.parent.size();
    const auto root = std::make_unique_for_overwrite<std::uint32_t[]>(n);  // per fragment
    // Per group number: the size of its group when it is the root, else 0;
    // then where the group's fragments go next.
    struct Slots {
        std::uint32_t size = 0;
        std::uint32_t place = 0;
    };
    std::vector<Slots> slots(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto r = static_cast<std::uint32_t>(groups.find(k));
        root[fragment_of[k]] = r;
        ++slots[r].size;
    }
    JoinGroups out;
    // Groups of two fragments at least: no more than half of them.
    out.ends.resize(n / 2 + 1);
    std::size_t count = 0;
    std::uint32_t total = 0;
    for (Slots& s : slots) {
        const bool grouped = s.size > 1;
        s.place = total;
        total += grouped ? s.size : 0;
        out.ends[count] = total;
        count += grouped;
    }
    out.ends.resize(count);
    out.ids.resize(std::size_t{total} + 1);
    for (std::size_t id = 0; id < n; ++id) {
        Slots& s = slots[root[id]];
        const bool grouped = s.size > 1;
        out.ids[grouped ? s.place : total] = id;
        s.place += grouped;
    }
    out.ids.resize(total);
    return out;
}

// The first of `count` values from `first` on, in ascending `key_of`, whose
// key is not below `key`. Found without a branch on the values: the
// grown groups look up rows and edges that follow the page's scatter.
template <typename T, typename Key, typename KeyOf>
const T* first_not_below(const T* first, std::size_t count, Key key, KeyOf key_of) {
    if (count == 0) return first;
    while (count > 1) {
        const std::size_t half = count / 2;
        first = key_of(first[half]) < key ? first + half : first;
        count -= half;
    }
    return first + (key_of(*first) < key);
}

// The fragments still alone after the first pass, in its order (by row,
// then left edge), with where each row starts: the grown groups look them
// up here instead of walking every row they stand in again, pass after pass.
struct LoneFragments {
    std::vector<Entry> entries;
    std::vector<std::uint64_t> row;    // per row held
    std::vector<std::uint32_t> start;  // per row held, and one past the last
    double widest = 0;                 // the widest extent of one

    void take(std::vector<Entry> sorted, int left_bits, const Extent* extent) {
        entries = std::move(sorted);
        row.clear();
        start.clear();
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const Extent& e = extent[entries[k].group];
            widest = std::max(widest, static_cast<double>(e.x_hi) - e.x_lo);
            const std::uint64_t r = std::uint64_t{entries[k].key} >> left_bits;
            if (row.empty() || row.back() != r) {
                row.push_back(r);
                start.push_back(static_cast<std::uint32_t>(k));
            }
        }
        start.push_back(static_cast<std::uint32_t>(entries.size()));
    }
};

}  // namespace

// A merged fragment's box is the union of its pieces' boxes, so its
// midline lies between theirs and its x extent within theirs, and it is
// never taller than the tallest fragment. Fragments are grouped by the
// extents of their groups: two groups whose extents could hold a mergeable
// pair become one, pass after pass, until no two can. A merge then never
// joins across groups, and a fragment alone in its group never joins at
// all. The groups' rows are kept sorted by (row, left edge); each pass
// walks every row beside the next one, chaining extents that reach each
// other, and a grown group's rows are sorted anew and merged in.
//
// Only the first pass walks every fragment. The fragments it leaves alone,
// most of a page with scattered glyphs, never join one another: any two
// that could stood in rows walked together, within reach. So later passes
// walk the grown groups alone, and each grown group, whenever its extent
// grows, looks up the lone fragments in its rows and the rows beside them
// and takes in those within reach, as a walk beside them would. When no
// pass joins anything, no two groups reach each other, whether grown or
// alone: the same closure as walking every row every pass, found without
// walking the lone fragments again. Should the look-ups grow too many, the
// lone fragments go back into the walk.
JoinGroups groups_that_may_join(const std::vector<FragmentShape>& fragments) {
    const std::size_t n = fragments.size();
    const auto one_group = [n] {
        JoinGroups out{std::vector<std::size_t>(n), {n}};
        std::iota(out.ids.begin(), out.ids.end(), std::size_t{0});
        return out;
    };
    const auto extent_of = [](const FragmentShape& f) {
        const float mid = midline(f);
        return Extent{mid, mid, std::min(f.box.x0, f.box.x1), std::max(f.box.x0, f.box.x1)};
    };
    // The fragments' bounds: heights, midlines and left edges.
    float tallest = 0, lowest = std::numeric_limits<float>::infinity();
    float highest = -lowest, leftmost = lowest, rightmost = -lowest;
    for (std::size_t id = 0; id < n; ++id) {
        const FragmentShape& f = fragments[id];
        const float mid = midline(f);
        // A finite midline is the half of a finite sum: its edges are finite.
        if (!std::isfinite(f.box.x0) || !std::isfinite(f.box.x1) || !std::isfinite(f.height) ||
            !std::isfinite(mid)) {
            JoinGroups out = one_group();
            out.finite = false;
            return out;
        }
        // All finite from here on: plain comparisons.
        const float x_lo = std::min(f.box.x0, f.box.x1);
        tallest = std::max(tallest, f.height);
        lowest = std::min(lowest, mid);
        highest = std::max(highest, mid);
        leftmost = std::min(leftmost, x_lo);
        rightmost = std::max(rightmost, x_lo);
    }
    const double row_height = kRowHeight * tallest, reach = kReach * tallest;
    if (n < 2 || !(row_height > 0)) return one_group();
    // Midlines at or above the lowest: the product truncates to its floor.
    const double per_row = 1 / row_height;
    const auto row_of = [&](float mid) {
        const double row = (static_cast<double>(mid) - lowest) * per_row;
        // Never negative and below 2^31: the signed conversion, one
        // instruction where the unsigned one is several, gives the same row.
        return static_cast<std::uint64_t>(
            static_cast<std::int64_t>(row < kLastRow ? row : kLastRow));
    };
    // A row and a left edge share one 32-bit key, so that one sort of a few
    // passes orders them: the row above, and below it the left edge counted
    // in steps of a quarter of the reach at least, from the leftmost edge.
    // As few bits as the steps need, so that the sort has few digits to
    // pass over; when the rows leave too few, the steps widen.
    const int row_bits = static_cast<int>(std::bit_width(row_of(highest)));
    const double width = static_cast<double>(rightmost) - leftmost;
    double step = reach / 4;
    int left_bits = 32 - row_bits;
    if (const double steps = width / step; steps < kLastRow) {
        const auto needed = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(steps)));
        left_bits = std::clamp(needed, 1, left_bits);
    }
    step = std::max(step, width / static_cast<double>((std::uint64_t{1} << left_bits) - 1));
    const double per_step = 1 / step;
    const std::uint64_t left_mask = (std::uint64_t{1} << left_bits) - 1;
    // Edges in one step may come in either order, and the product may round
    // a step off: a chain breaks only beyond two steps more than the reach.
    const double slack = 2 * step;
    const auto entry_key = [&](std::uint64_t row, const Extent& e) {
        // Never negative and far below 2^63, as the row above.
        const auto left = static_cast<std::uint64_t>(
            static_cast<std::int64_t>((static_cast<double>(e.x_lo) - leftmost) * per_step));
        return static_cast<std::uint32_t>(row << left_bits | left);
    };
    // The step of edge `x`, kept within the steps the keys hold; monotone,
    // as the keys' own steps are.
    const auto step_of = [&](double x) {
        const double s = std::clamp((x - leftmost) * per_step, 0.0, static_cast<double>(left_mask));
        return static_cast<std::uint64_t>(s);
    };
    // The groups are numbered from here on in the order of the first sort:
    // the walks then read their extents, flags and parents nearly in order,
    // where by fragment they jumped about the page. Numbered alike, the
    // groups join just as the fragments would.
    // Arrays written in full before they are read are not zeroed first.
    std::vector<Entry> sorted(n);
    const auto fragment_of = std::make_unique_for_overwrite<std::uint32_t[]>(n);  // per group
    const auto extent = std::make_unique_for_overwrite<Extent[]>(n);              // per group
    {
        // Sorted as words of key and fragment, which become the entries.
        const auto words = std::make_unique_for_overwrite<std::uint64_t[]>(n);
        for (std::size_t id = 0; id < n; ++id) {
            const Extent e = extent_of(fragments[id]);
            words[id] = std::uint64_t{entry_key(row_of(e.mid_lo), e)} << 32 | id;
        }
        sort_position_words({words.get(), n});
        for (std::size_t k = 0; k < n; ++k) {
            const auto id = static_cast<std::uint32_t>(words[k] & 0xffffffff);
            sorted[k] = {static_cast<std::uint32_t>(words[k] >> 32), static_cast<std::uint32_t>(k)};
            fragment_of[k] = id;
            extent[k] = extent_of(fragments[id]);
        }
    }

    Groups groups(n);
    groups.taken_in.reserve(n);  // each group is taken in once at most
    // Per group: the pass that is to walk it next to others as it now
    // stands, which every group starts with. Two rows without a group that
    // grew since the last walk are as they were then, and are passed over.
    std::vector<int> walk_in(n, 0);
    std::vector<std::size_t> grown;  // the groups that grew in this pass
    std::vector<Entry> fresh, merged;
    Rows rows;
    LoneFragments lone;
    bool lone_apart = true;  // whether the lone fragments stay out of the walk
    std::size_t lone_looks = kLoneLooksPerFragment * n + kLoneLooksAtLeast;
    // Takes into group `root` the lone fragments within reach of its
    // extent, in its rows and those beside them, until it reaches no more;
    // false once the looks run out. A lone fragment's left edge lies at
    // most `widest` left of its right edge.
    const auto take_lone = [&](std::size_t root) {
        for (bool took = true; took;) {
            took = false;
            const Extent e = extent[root];
            const std::uint64_t first_row = row_of(e.mid_lo), last_row = row_of(e.mid_hi) + 1;
            const double from = e.x_lo - reach - slack, to = e.x_hi + reach + slack;
            // A step lower for the rounding of `widest`.
            const std::uint64_t from_step =
                std::max(step_of(from - lone.widest), std::uint64_t{1}) - 1;
            const std::uint64_t to_step = step_of(to);
            const std::uint64_t* const rows_held = lone.row.data();
            auto r = static_cast<std::size_t>(
                first_not_below(rows_held, lone.row.size(), first_row - (first_row > 0),
                                [](std::uint64_t row) { return row; }) -
                rows_held);
            for (; r < lone.row.size() && lone.row[r] <= last_row; ++r) {
                const auto row_key = static_cast<std::uint32_t>(lone.row[r] << left_bits);
                const Entry* const row_end = lone.entries.data() + lone.start[r + 1];
                const Entry* at = first_not_below(lone.entries.data() + lone.start[r],
                                                  lone.start[r + 1] - lone.start[r],
                                                  row_key | static_cast<std::uint32_t>(from_step),
                                                  [](const Entry& a) { return a.key; });
                const std::uint32_t last_key = row_key | static_cast<std::uint32_t>(to_step);
                for (; at != row_end && at->key <= last_key; ++at) {
                    if (lone_looks-- == 0) return false;
                    const std::size_t g = at->group;
                    const Extent& f = extent[g];
                    if (!groups.is_root(g) || f.x_lo > to || f.x_hi < from) continue;
                    groups.parent[g] = static_cast<std::uint32_t>(root);
                    Extent& grown_extent = extent[root];
                    grown_extent = {std::min(grown_extent.mid_lo, f.mid_lo),
                                    std::max(grown_extent.mid_hi, f.mid_hi),
                                    std::min(grown_extent.x_lo, f.x_lo),
                                    std::max(grown_extent.x_hi, f.x_hi)};
                    took = true;
                }
            }
        }
        return true;
    };
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool joined = false;
        rows.take(sorted, left_bits, walk_in, pass);
        for (std::size_t r = 0; r < rows.count; ++r) {
            const std::size_t start = rows.start[r], end = rows.start[r + 1];
            const bool beside = r + 1 < rows.count && rows.row_of(sorted, r + 1, left_bits) ==
                                                          rows.row_of(sorted, r, left_bits) + 1;
            const std::size_t pair_end = beside ? rows.start[r + 2] : end;
            if (rows.grew[r] || (beside && rows.grew[r + 1])) {
                // The two rows' groups by left edge, each chained to the one
                // reaching furthest right before it when it lies within reach.
                // While both rows have entries, the next one and the furthest
                // reach are chosen by selection, not by branches: which way
                // either goes follows the page's scatter, and was
                // mispredicted about every other entry.
                double furthest = -std::numeric_limits<double>::infinity();
                std::size_t furthest_group = 0;
                const auto chain = [&](std::size_t group) __attribute__((always_inline)) {
                    const Extent& e = extent[group];
                    if (!(e.x_lo > furthest + slack) && groups.unite(group, furthest_group))
                        joined = true;
                    const double right = e.x_hi + reach;
                    const bool further = right > furthest;
                    furthest = further ? right : furthest;
                    furthest_group = further ? group : furthest_group;
                };
                const Entry* row_at = sorted.data() + start;
                const Entry* const row_stop = sorted.data() + end;
                const Entry* next_at = row_stop;
                const Entry* const next_stop = sorted.data() + pair_end;
                while (row_at != row_stop && next_at != next_stop) {
                    const bool from_row = (row_at->key & left_mask) <= (next_at->key & left_mask);
                    const std::size_t group = (from_row ? row_at : next_at)->group;
                    row_at += from_row;
                    next_at += !from_row;
                    chain(group);
                }
                for (; row_at != row_stop; ++row_at) chain(row_at->group);
                for (; next_at != next_stop; ++next_at) chain(next_at->group);
            }
        }
        // Nothing joined at all: every fragment stands alone.
        if (!joined) return pass == 0 ? JoinGroups{} : gathered(groups, {fragment_of.get(), n});
        // Each group taken in hands its extent to the group that took it.
        grown.clear();
        for (std::size_t from : groups.taken_in) {
            const std::size_t into = groups.find(from);
            Extent& e = extent[into];
            const Extent& f = extent[from];
            e = {std::min(e.mid_lo, f.mid_lo), std::max(e.mid_hi, f.mid_hi),
                 std::min(e.x_lo, f.x_lo), std::max(e.x_hi, f.x_hi)};
            if (walk_in[into] != pass + 1) {
                walk_in[into] = pass + 1;
                grown.push_back(into);
            }
        }
        groups.taken_in.clear();
        // The entries of groups that stayed as they were keep their order.
        // Which stay follows the page's scatter: each is written and the
        // count moves on by whether it stays. After the first pass those
        // are the lone fragments, which leave the walk.
        std::size_t still = 0;
        for (const Entry& entry : sorted) {
            sorted[still] = entry;
            still += (walk_in[entry.group] != pass + 1) & groups.is_root(entry.group);
        }
        sorted.resize(still);
        if (pass == 0) {
            lone.take(std::move(sorted), left_bits, extent.get());
            sorted.clear();
        }
        bool fold_lone = false;
        for (std::size_t root : grown) {
            if (lone_apart && !take_lone(root)) {
                fold_lone = true;
                lone_apart = false;
            }
        }
        // The grown groups' entries, few, are sorted and merged in.
        fresh.clear();
        for (std::size_t root : grown) {
            const Extent& e = extent[root];
            for (std::uint64_t row = row_of(e.mid_lo), last = row_of(e.mid_hi); row <= last; ++row)
                fresh.push_back({entry_key(row, e), static_cast<std::uint32_t>(root)});
        }
        // With the looks used up, the lone fragments still alone go back
        // into the walk, as in the first pass: the next pass walks them
        // beside every group that grew in this one, looked up or not, and
        // the groups looked up before took in every lone fragment they reach.
        if (fold_lone) {
            for (const Entry& entry : lone.entries)
                if (groups.is_root(entry.group)) fresh.push_back(entry);
            lone = {};
        }
        const auto by_key = [](const Entry& a, const Entry& b) { return a.key < b.key; };
        std::sort(fresh.begin(), fresh.end(), by_key);
        merged.resize(sorted.size() + fresh.size());
        std::merge(sorted.begin(), sorted.end(), fresh.begin(), fresh.end(), merged.begin(),
                   by_key);
        sorted.swap(merged);
    }
    return one_group();
}

}  // namespace ts::text::merge_index
