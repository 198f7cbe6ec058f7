#pragma once
// Line assembly: the glyphs of one group of a page, in drawing order, become
// lines in reading order. Glyphs and whole lines drawn twice are dropped,
// lines are found and ordered by columns from top to bottom, and the glyphs
// of each line are ordered with their spaces.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "text/line_order.hpp"

namespace ts::text {

// A glyph's text and its box in the group's frame.
using AssemblyItem = LineGlyph;

// Equal-length sequences: item positions in reading order (dropped
// duplicates absent), their line numbers counted from 0, and their space
// flags, a byte each: they are written and read glyph by glyph, where packed
// bits cost a read and a write of their word each time.
struct LineAssembly {
    std::vector<std::size_t> order;
    std::vector<std::uint32_t> line_ids;
    std::vector<std::uint8_t> space_before;
    // The glyphs pile up too densely to be put in order (see merge_fragments
    // and build_blocks):
    // the sequences are empty.
    bool crowded = false;
};

// Takes the lines of an assembly in reading order, one call per line: its
// entries in order, each an item's position and its space flag. The line's
// number is the count of the lines before it. Lines of one glyph, most lines
// of a scattered page, come several at a time: the glyphs' positions, each
// its own line, as many take_line calls of one entry without a space would
// give them.
class LineSink {
  public:
    virtual void take_line(std::span<const OrderedGlyph> line) = 0;
    virtual void take_lone_glyphs(std::span<const std::size_t> glyphs) = 0;

  protected:
    ~LineSink() = default;
};

// `names`, when it holds one entry per item, gives what `order` holds for
// each item in place of its position.
LineAssembly assemble_text_lines(std::span<const AssemblyItem> items,
                                 std::span<const std::size_t> names = {});

// The same lines handed to `sink` as they are ordered, without the
// sequences of a LineAssembly in between. False, with no line handed on,
// where the LineAssembly would be crowded.
bool assemble_text_lines(std::span<const AssemblyItem> items, LineSink& sink);

}  // namespace ts::text
