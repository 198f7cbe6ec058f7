#pragma once
// Field shapes drawn as vector paths in a page's content: rectangles (the
// "re" operator and closed four-corner paths), thin bars and horizontal
// segments, in the page's default user space.
#include <cstddef>

#include "cos/document.hpp"
#include "forms/detected_shapes.hpp"

namespace ts::forms {

// Never fails: an unreadable page gives no shapes. Shapes that are not
// finite are left out, and the joined content of the page is decoded
// within one budget of 1 GiB.
DetectedShapes detect_fields_vector(const cos::Document& document, std::size_t page_index);

}  // namespace ts::forms
