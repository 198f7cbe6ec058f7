#pragma once
// The grid behind block building: for a fragment it finds every block that
// the fragment could continue, while blocks grow and move down. Used by
// text_blocks.cpp alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "text/fragment_merge.hpp"

namespace ts::text::block_grid {

// Rows by the bottom of a block's last fragment, columns by the block's x
// extent; cells about half a usual fragment's height tall and one usual
// fragment wide, so that a fragment's band holds a few cells of a few
// blocks each, however many blocks the page has. A block wider than a few
// columns sits in its row's list of wide blocks instead of in each cell.
// Blocks that move are entered afresh and their old entries dropped when a
// scan meets them. At most two cells per fragment (and 64) are made.
class BlockGrid {
  public:
    explicit BlockGrid(const std::vector<Fragment>& fragments) {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        float x_lo = kInf, x_hi = -kInf, y_lo = kInf, y_hi = -kInf;
        // The usual size and where the bulk of the fragments lie, from a
        // sample of at most kSample fragments.
        std::array<float, kSample> heights, widths, bottoms;
        std::array<float, 2 * kSample> edges;
        std::size_t height_count = 0, width_count = 0, bottom_count = 0, edge_count = 0;
        const std::size_t stride = fragments.size() / kSample + 1;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            const Fragment& f = fragments[i];
            const bool sampled = i % stride == 0;
            if (std::isfinite(f.box.x0) && std::isfinite(f.box.x1)) {
                x_lo = std::min(x_lo, std::min(f.box.x0, f.box.x1));
                x_hi = std::max(x_hi, std::max(f.box.x0, f.box.x1));
                if (sampled && f.box.x1 > f.box.x0) widths[width_count++] = f.box.x1 - f.box.x0;
                if (sampled) {
                    edges[edge_count++] = f.box.x0;
                    edges[edge_count++] = f.box.x1;
                }
            }
            if (std::isfinite(f.box.y1)) {
                y_lo = std::min(y_lo, f.box.y1);
                y_hi = std::max(y_hi, f.box.y1);
                if (sampled) bottoms[bottom_count++] = f.box.y1;
            }
            if (sampled && std::isfinite(f.height) && f.height > 0)
                heights[height_count++] = f.height;
        }
        const double h = median_or_one(heights.data(), height_count);
        const double w = median_or_one(widths.data(), width_count);
        const double cells = 2.0 * static_cast<double>(fragments.size()) + 64;
        narrow_to_bulk(x_lo, x_hi, edges.data(), edge_count, w, cells);
        narrow_to_bulk(y_lo, y_hi, bottoms.data(), bottom_count, h / 2, cells);
        double cols = extent_cells(x_lo, x_hi, w, cells);
        double rows = extent_cells(y_lo, y_hi, h / 2, cells);
        if (cols * rows > cells) {
            const double shrink = std::sqrt(cells / (cols * rows));
            cols = std::max(1.0, std::floor(cols * shrink));
            rows = std::max(1.0, std::floor(rows * shrink));
        }
        cols_ = axis(x_lo, x_hi, cols);
        rows_ = axis(y_lo, y_hi, rows);
        heads_.assign(static_cast<std::size_t>(cols_.count) * rows_.count, kEnd);
        wide_heads_.assign(rows_.count, kEnd);
        // Each fragment opens at most one block: sized once, where growing
        // them block by block cost a call per block. Each fragment enters
        // its block in a cell or two, nearly always.
        versions_.assign(fragments.size(), 0);
        seen_.assign(fragments.size(), 0);
        entries_.reserve(2 * fragments.size());
    }

    // Enters block `b` as it now stands, with box `box` and last fragment
    // `last`, in place of where it stood before. A block that no fragment
    // can continue is left out: its last fragment's bottom or height is not
    // finite, or its box is turned round along x (an edge of +inf on the
    // left or -inf on the right included: the overlap is then -inf). An
    // undefined edge bounds nothing, as the overlap ignores it: the block
    // reaches the end column on that side, as an infinite edge does. Inline
    // where blocks are placed: as a call, its entry and exit cost a third
    // of its work.
    [[gnu::always_inline]] void enter(std::size_t b, const FrameBox& box, const Fragment& last) {
        leave(b);
        if (!std::isfinite(last.box.y1) || !std::isfinite(last.height) || box.x0 > box.x1) return;
        link_block(b, last, cols_.at(box.x0),
                   std::isnan(box.x1) ? cols_.count - 1 : cols_.at(box.x1));
    }

    // Enters block `b`, just opened by `f` alone, when f is the fragment
    // last asked about and its edges gave the question its columns: a new
    // block has no old entries to drop, and takes those columns. Tells
    // whether it did; otherwise the block is for the caller to place.
    [[gnu::always_inline]] bool open(std::size_t b, const Fragment& f) {
        if (asked_ != &f) return false;
        if (b >= versions_.size()) leave(b);
        if (std::isfinite(f.box.y1) && std::isfinite(f.height))
            link_block(b, f, asked_first_, asked_last_);
        return true;
    }

    // How many entries the questions so far have walked: the grid's work.
    std::size_t entries_walked() const { return walked_; }

    // Forgets where block `b` stood.
    void leave(std::size_t b) {
        if (b >= versions_.size()) {
            versions_.resize(b + 1, 0);
            seen_.resize(b + 1, 0);
        }
        ++versions_[b];
    }

    // Calls `visit(b)` once for every entered block that `f` may continue:
    // the last fragment's bottom lies within 1.8 of f's height above f's
    // top and 0.85 below it, and the block's box meets f's x extent (any
    // column when an edge of f is not finite). f's top and height are finite.
    template <typename Visit>
    void for_each_near(const Fragment& f, Visit visit) {
        ++query_;
        asked_ = nullptr;
        const double top = f.box.y0, h = f.height;
        const double lo = top - 1.8 * h, hi = top + 0.85 * h;
        if (!(lo <= hi)) return;
        std::size_t first = 0, last_col = cols_.count - 1;
        if (std::isfinite(f.box.x0) && std::isfinite(f.box.x1)) {
            // A box turned round along x meets no block.
            if (!(f.box.x0 <= f.box.x1)) return;
            first = cols_.at(f.box.x0);
            last_col = cols_.at(f.box.x1);
            asked_ = &f;
            asked_first_ = first;
            asked_last_ = last_col;
        }
        for (std::size_t row = rows_.at(lo), end = rows_.at(hi); row <= end; ++row) {
            scan(wide_heads_[row], visit);
            for (std::size_t c = first; c <= last_col; ++c)
                scan(heads_[row * cols_.count + c], visit);
        }
    }

  private:
    static constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kWideColumns = 8;
    static constexpr std::size_t kSample = 64;

    struct Axis {
        double origin = 0;
        // Cells per unit, so that a lookup multiplies where a division
        // stalled it. The cell of a value only ever grows with the value,
        // so a block's cells lie within those of every interval that holds
        // it, and the grid offers every block it offered with a division.
        double per_unit = 1;
        std::size_t count = 1;
        double last = 0;  // count - 1, converted once: each lookup converted it again
        // The cell of `v`; values beyond the ends, infinite ones included,
        // fall into the end cells, so that the cells of an interval's ends
        // enclose it, and an undefined one into the first. c is clamped
        // without branches, where tests of either end were mispredicted for
        // values beyond it. Clamped, c is below count, far below 2^63: its
        // signed conversion, one instruction where the unsigned one is
        // several, gives the same cell.
        std::size_t at(double v) const {
            double c = (v - origin) * per_unit;
            c = c > 0 ? c : 0;
            c = c < last ? c : last;
            return static_cast<std::size_t>(static_cast<std::int64_t>(c));
        }
    };
    // Blocks, their versions and the queries are counted in 32 bits, as
    // fragments are in the merge's index: each block and each query is a
    // fragment's, and each move one fragment's joining. Half the bytes
    // of the lists scanned and flagged stay in cache.
    struct Entry {
        std::uint32_t block;
        std::uint32_t version;
        std::size_t next;
    };

    static double median_or_one(float* values, std::size_t count) {
        if (count == 0) return 1;
        std::nth_element(values, values + count / 2, values + count);
        return values[count / 2];
    }

    // Where [lo, hi] spans more than `cap` cells of size `cell`, narrows it
    // to where the bulk of the values sampled lie: from their lower to their
    // upper quartile, widened on either side by twice that span and by 200
    // cells. The cells then cover the bulk, and values beyond fall into the
    // end cells: a few fragments far off can no longer squeeze all the
    // others into a few cells, while a page spread evenly, or mostly one
    // line, keeps its whole extent. Out of line: it runs twice per page, and
    // inlined it made the loops of block building cost more.
    [[gnu::noinline]] static void narrow_to_bulk(float& lo, float& hi, float* sample,
                                                 std::size_t count, double cell, double cap) {
        if (!(static_cast<double>(hi) - lo > cap * cell) || count < 4) return;
        std::nth_element(sample, sample + count / 4, sample + count);
        const double q1 = sample[count / 4];
        std::nth_element(sample, sample + 3 * count / 4, sample + count);
        const double q3 = sample[3 * count / 4];
        const double reach = 2 * (q3 - q1) + 200 * cell;
        lo = std::max(lo, static_cast<float>(q1 - reach));
        hi = std::min(hi, static_cast<float>(q3 + reach));
    }

    // How many cells of size `cell` span [lo, hi], at most `cap`.
    static double extent_cells(float lo, float hi, double cell, double cap) {
        if (!(lo <= hi) || !(cell > 0)) return 1;
        const double n = std::floor((static_cast<double>(hi) - lo) / cell) + 1;
        return std::clamp(n, 1.0, cap);
    }
    static Axis axis(float lo, float hi, double count) {
        Axis a;
        a.count = static_cast<std::size_t>(count);
        a.last = static_cast<double>(a.count - 1);
        if (lo <= hi) {
            a.origin = lo;
            const double span = static_cast<double>(hi) - lo;
            if (span > 0) a.per_unit = count / span;
        }
        return a;
    }

    // Links block b, whose last fragment is `last`, into row last's bottom's
    // cells of columns [first, last_col], or as a wide block.
    [[gnu::always_inline]] void link_block(std::size_t b, const Fragment& last, std::size_t first,
                                           std::size_t last_col) {
        const Entry entry{static_cast<std::uint32_t>(b), versions_[b], kEnd};
        const std::size_t row = rows_.at(last.box.y1);
        if (last_col - first >= kWideColumns) {
            link(wide_heads_[row], entry);
            return;
        }
        for (std::size_t c = first; c <= last_col; ++c) link(heads_[row * cols_.count + c], entry);
    }

    void link(std::size_t& head, Entry entry) {
        entry.next = head;
        head = entries_.size();
        entries_.push_back(entry);
    }

    // Offers the current entries of one list and unlinks the others.
    template <typename Visit>
    void scan(std::size_t& head, Visit& visit) {
        std::size_t* at = &head;
        while (*at != kEnd) {
            ++walked_;
            Entry& e = entries_[*at];
            if (e.version != versions_[e.block]) {
                *at = e.next;
                continue;
            }
            if (seen_[e.block] != query_) {
                seen_[e.block] = query_;
                visit(e.block);
            }
            at = &e.next;
        }
    }

    Axis cols_, rows_;
    std::vector<std::size_t> heads_;       // per cell, row by row: its first entry
    std::vector<std::size_t> wide_heads_;  // per row: its first wide block's entry
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> versions_;  // per block, counted up when it moves
    std::vector<std::uint32_t> seen_;      // per block: the last query that offered it
    std::uint32_t query_ = 0;
    std::size_t walked_ = 0;
    // The fragment of the last question, when its edges gave the columns
    // asked about, and those columns.
    const Fragment* asked_ = nullptr;
    std::size_t asked_first_ = 0, asked_last_ = 0;
};

}  // namespace ts::text::block_grid
