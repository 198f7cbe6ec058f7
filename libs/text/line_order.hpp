#pragma once
// The order of the glyphs inside one line and the spaces between them: a line
// drawn in several passes or out of order is put left to right, spaces go
// where the gaps are wide, and lines of right-to-left script are reordered
// into reading order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ts::text {

// A glyph's box in the frame of its group: x along the writing direction, y
// across it towards the following lines.
struct FrameBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const FrameBox&, const FrameBox&) = default;
};

struct LineGlyph {
    std::string_view text;
    FrameBox box;
};

// Glyph indices [first, last).
struct GlyphRange {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const GlyphRange&, const GlyphRange&) = default;
};

struct OrderedGlyph {
    std::size_t index = 0;
    bool space_before = false;
    friend bool operator==(const OrderedGlyph&, const OrderedGlyph&) = default;
};

// A glyph in a line's order, and whether a space is forced before it.
struct PlacedGlyph {
    std::size_t index = 0;
    bool is_break = false;
};

// A tangle of overlapping pieces, placed as a whole among the line's other
// glyphs: its glyphs are [begin, end) of the pool a line's tangles share. It
// is placed by its left edge (total order), ties by a glyph index of it,
// packed into one word as the glyphs' places are: no two places tie.
struct TangleItem {
    std::uint64_t place;
    std::size_t begin;
    std::size_t end;
};

// A piece of a tangle: its glyphs by x0 are [begin, end) of the tangle's
// sorted words, `first` its first glyph.
struct TangledPiece {
    std::size_t begin;
    std::size_t end;
    float min_x0;
    float max_x1;
    std::size_t first;
};

// What ordering one line after another reuses: the glyphs of the last line
// ordered, its gaps, and its pieces with and without width; for a line of
// several pieces, each glyph's piece by glyph index, the sort keys (the
// glyphs by x0), the sets of overlapping pieces, the pieces grouped by set,
// the tangles placed and their glyphs, the pieces of a tangle and their glyphs
// sorted, and the glyphs placed before and after those without width join.
// A line then allocates nothing once the lists have grown to its size.
struct LineOrderBuffers {
    std::vector<OrderedGlyph> glyphs;
    std::vector<float> gaps;
    std::vector<std::int32_t> gap_keys;
    std::vector<GlyphRange> solid;
    std::vector<std::size_t> zero_width;
    // Per glyph of the group, its piece: each entry asked for is written
    // first, so the storage is not cleared when it grows (to `piece_slots`).
    std::unique_ptr<std::uint32_t[]> piece_of;
    std::size_t piece_slots = 0;
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> piece_sets;  // per piece: its parent in the sets
    std::vector<std::size_t> set_of;      // per piece: its set's root
    std::vector<std::size_t> set_starts;  // per set and one past: where its pieces start
    std::vector<std::size_t> set_fill;    // per set: where its next piece goes
    std::vector<GlyphRange> pieces_by_set;
    std::vector<PlacedGlyph> pool;
    std::vector<TangleItem> tangles;
    std::vector<TangledPiece> tangled;
    std::vector<std::uint64_t> tangle_words;
    std::vector<PlacedGlyph> solid_placed;
    std::vector<PlacedGlyph> placed;
};

// Every glyph of `ranges` exactly once, in reading order, with its space flag.
// `line_height` is the line's tallest glyph height. Written into `buffers`,
// so that lines ordered one after another allocate no lists of their own:
// the glyphs returned stay until the next call.
std::span<const OrderedGlyph> order_line_glyphs(std::span<const LineGlyph> glyphs,
                                                std::span<const GlyphRange> ranges,
                                                float line_height, LineOrderBuffers& buffers);

}  // namespace ts::text
