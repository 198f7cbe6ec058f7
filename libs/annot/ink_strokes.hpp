#pragma once
// The strokes of a drawing's /InkList, and their bounding box.
#include <array>
#include <vector>

#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// One stroke per element of /InkList (followed when a reference): numbers
// read in pairs, other elements skipped, an odd last number dropped. A
// point with a coordinate that is not finite is dropped, so that nothing
// that counts or resamples points meets a NaN.
std::vector<Stroke> ink_strokes(const cos::Document& document, const cos::Dictionary& annot);

// The box of every point of every stroke; none without points.
std::optional<std::array<double, 4>> stroke_bounds(const std::vector<Stroke>& strokes);

}  // namespace ts::annot
