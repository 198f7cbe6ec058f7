#pragma once
// Reading order of a line that holds right-to-left script: a reduced form of
// the Unicode bidirectional algorithm (UAX #9) over the glyphs of the line.
#include <span>
#include <vector>

#include "text/line_order.hpp"

namespace ts::text {

// `visual` is the line left to right with its space flags; the result is the
// same glyphs in reading order, a space flag set where a space separated the
// glyph from the one now before it.
std::vector<OrderedGlyph> reorder_bidi_line(std::span<const LineGlyph> glyphs,
                                            const std::vector<OrderedGlyph>& visual);

}  // namespace ts::text
