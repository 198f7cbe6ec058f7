#pragma once
// Moving a comment and resizing it: its coordinate keys, its pop-up, and
// for resizable kinds the geometry drawn again for the new rectangle.
#include <cstddef>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// Shifts /Rect, /QuadPoints, /L, /CL, /Vertices, /InkList and the pop-up's
// /Rect; the appearance, placed by /Rect, is left alone.
AnnotResult<void> move_comment(cos::Document& document, std::size_t page, std::size_t index,
                               double dx, double dy, const EditContext& context);

// Drawings, stamps, rectangles, ovals and text boxes only.
AnnotResult<void> resize_comment(cos::Document& document, std::size_t page, std::size_t index,
                                 Point a, Point b, const EditContext& context);

// A rectangle, oval or text box gets the new /Rect (a callout's line is
// attached to it again) and is drawn again; `skip_check` skips the check
// for characters a redraw would lose. The old dictionary is stored again
// when the redraw fails.
AnnotResult<void> set_comment_rect(cos::Document& document, cos::Reference annot, Point a, Point b,
                                   const EditContext& context, bool skip_check);

// /Rect and /M of a stamp, whose appearance stretches to it.
AnnotResult<void> set_stamp_rect(cos::Document& document, cos::Reference annot,
                                 const std::array<double, 4>& rect, const EditContext& context);

}  // namespace ts::annot
