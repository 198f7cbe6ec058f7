#pragma once
// The geometry check of a new comment and the rectangle it gets.
#include <array>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"

namespace ts::annot {

// Refused "invalid {what}" when the kind's geometry is unusable; else the
// annotation rectangle (min x, min y, max x, max y).
AnnotResult<std::array<double, 4>> new_comment_rect(const NewComment& comment);

// The box of the two corners, normalised.
std::array<double, 4> corners_rect(Point a, Point b);

}  // namespace ts::annot
