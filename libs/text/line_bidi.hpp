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

// Puts a line of right-to-left letters and spaces alone (each glyph one
// letter that is_one_rtl_letter accepts, or " ") into the reading order
// reorder_bidi_line gives it: the whole line turned round, in place.
void turn_line_round(std::vector<OrderedGlyph>& line);

}  // namespace ts::text
