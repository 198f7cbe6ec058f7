#pragma once
// Edited invisible text (a recognised text layer over a scan) is made
// visible, optionally over a filled cover that hides the old letters.
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {

// Nothing for a visible region; else the cover (when the format gives a
// colour) over each paragraph, widened a little, and "0 Tr". `matrix` is
// the transformation in force where the operations go.
EditResult<std::vector<content::Operation>> cover_operations(const TextRegion& region,
                                                             std::span<const Paragraph> paragraphs,
                                                             const TextFormat& format,
                                                             const cos::Matrix& matrix);

}  // namespace ts::edit
