#pragma once
// A ready-made piece of content stamped onto one page as a layer of its own
// (the invisible text-recognition layer, redaction overlays).
#include <cstdint>
#include <string_view>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// The content goes over the page as it is, marked `tag`; the page gets
// TSHelv, and TSTimes or TSCour when the content names them.
EditResult<void> stamp_page_content(cos::Document& document, std::uint64_t page,
                                    std::string_view tag, cos::Bytes content);

}  // namespace ts::edit
