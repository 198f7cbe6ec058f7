#pragma once
// The page entry the rendering parser reads from a page as the object layer
// holds it: what a save of that page shows once reopened.
#include <optional>

#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "render/page_geometry.hpp"

namespace ts::engine {

// The boxes, unit and turn MuPDF reads from the page's dictionary (with its
// inherited entries): a box element that is no number reads as 0, a missing
// /CropBox as the media box, a /Rotate as the nearest quarter turn. None when
// a number lies past what MuPDF 1.21 reads (it keeps the integer part of a
// number in 32 bits, wrapping past them), so that the readers part ways.
std::optional<render::PageEntry> entry_as_drawn(const cos::Document& document,
                                                const cos::PageEntry& page);

}  // namespace ts::engine
