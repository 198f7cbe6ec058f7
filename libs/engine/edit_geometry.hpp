#pragma once
// The executor's own arithmetic for placing stamps and images.
#include "cos/geometry.hpp"
#include "engine/adapters/edit_records.hpp"

namespace ts::engine {

// A stamp dropped on a point: its picture's natural size (each side at least
// 1, the longer side at most 200 points), turned with the page, centred on
// the point.
Rect stamp_rect_at_point(Point at, double width, double height, int page_rotation);

// An image without a placement, centred on a page of the displayed size and
// scaled to at most 80% of it (never enlarged).
Rect centred_image_rect(double page_width, double page_height, double width, double height);

// Maps the box `from` onto `to` (a side of zero length counts as 0.000001).
cos::Matrix image_move_matrix(const Rect& from, const Rect& to);

// A reflection about the centre of `box`: top to bottom when vertical.
cos::Matrix image_flip_matrix(const Rect& box, bool vertical);

}  // namespace ts::engine
