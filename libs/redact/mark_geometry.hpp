#pragma once
// How drawn things relate to the mark rectangles (page space): the overlap
// rule every "under a mark" test uses, containment with a small slack, box
// arrays read from objects, and the clip that keeps painting out of marks.
#include <optional>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::redact {

// Positive overlap on both axes; touching edges do not count. A coordinate
// of the mark that is not a number gives way to the box's own.
bool overlaps_mark(const cos::Rect& box, const cos::Rect& mark);
bool overlaps_any_mark(std::span<const cos::Rect> marks, const cos::Rect& box);

// Within a single mark, allowing 0.01 on every side.
bool box_inside_any_mark(std::span<const cos::Rect> marks, const cos::Rect& box);

// An array of exactly four numbers (a reference to one is followed), as a
// normalised rectangle.
std::optional<cos::Rect> rect_from_object(const cos::Document& document, const cos::Object& object);

// A number written into new content: an Integer when whole and below 10^15,
// else a Real rounded to four decimals.
cos::Object written_number(double value);

// For each mark that overlaps `bounds`: the grown bounds and the mark as two
// subpaths in user space, then "W*" and "n". Nothing when `ctm` has no
// usable inverse.
std::optional<std::vector<content::Operation>> clip_out_marks(std::span<const cos::Rect> marks,
                                                              const cos::Matrix& ctm,
                                                              const cos::Rect& bounds);

}  // namespace ts::redact
