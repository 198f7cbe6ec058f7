#pragma once
// What the live editor shows behind itself: the page without the region
// being edited, and how large the edited block would become.
#include <cstddef>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/text_format.hpp"

namespace ts::edit {

// Changes `document` (a copy taken for the preview): the region's text is
// replaced by moves of the text position by the same advance, so that
// everything after it stays put.
EditResult<void> remove_paragraph_for_preview(cos::Document& document, std::size_t page,
                                              std::size_t region);

struct BlockEditExtent {
    std::optional<cos::Rect> area;  // the new or changed paragraphs
    cos::Rect old_bounds;
    bool overflows = false;  // area more than 0.5 beyond old_bounds
};

// Worked out on a private copy; `document` is not changed.
EditResult<BlockEditExtent> edited_block_extent(const cos::Document& document, std::size_t page,
                                                std::size_t region, const std::string& text,
                                                const TextFormat& format);

}  // namespace ts::edit
