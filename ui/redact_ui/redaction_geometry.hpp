#pragma once
// Small geometry of the redaction tool: the band around a box on screen
// that grabs its edge, the pages a page choice names, and the quadrilateral
// covering a whole page.
#include <array>
#include <cstdint>
#include <vector>

#include "annot/new_comment.hpp"
#include "cos/geometry.hpp"

namespace ts::ui {

// Screen rectangle x0, y0, x1, y1 (y down).
using ScreenRect = std::array<float, 4>;

// True for a point 2 to 8 points outside the rectangle (edges of both
// bands included); false for anything that is not a number.
bool near_mark_edge(const ScreenRect& rect, float x, float y);

struct PageChoice {
    enum class Kind : std::uint8_t { All, Current, Range };
    Kind kind = Kind::All;
    std::uint64_t from = 1;  // page numbers from 1, inclusive; a 0 counts as 1
    std::uint64_t to = 1;
};

// Zero-based indices, ascending: every page, the current one (lowered to the
// last page), or the range cut at the page count (empty when from > to).
std::vector<std::uint64_t> selected_page_indices(const PageChoice& choice,
                                                 std::uint64_t current_page,
                                                 std::uint64_t page_count);

// The box as one quadrilateral (upper-left, upper-right, lower-left,
// lower-right), its corners ordered; a corner coordinate that is not a
// number takes the other corner's.
annot::Quad whole_box_quad(const cos::Rect& box);

}  // namespace ts::ui
