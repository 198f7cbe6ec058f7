#pragma once
// Cutting the strokes of a drawing along an eraser path.
#include <cstddef>
#include <span>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// Past this many resampled points an erase is refused: a drawing of long
// strokes from a file would otherwise resample to gigabytes.
inline constexpr std::size_t kMaxErasePoints = 1'000'000;

// Whether the drawing changed. A drawing with nothing left is deleted with
// its replies and pop-ups.
AnnotResult<bool> erase_ink(cos::Document& document, std::size_t page, std::size_t index,
                            std::span<const Point> eraser, double radius,
                            const EditContext& context);

}  // namespace ts::annot
