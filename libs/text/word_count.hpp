#pragma once
// Page text for the word count tool: the text of one page without the
// content the tool leaves out (tagged tables, tagged code, image and OCR
// text), read on the tool's own renderer.
#include <cstdint>
#include <expected>
#include <string>

#include "render/page_renderer.hpp"
#include "text/page_text.hpp"
#include "text/text_glyph.hpp"

namespace ts::text {

// Fails with "the document could not be parsed", "the page could not be
// read", the mixed replacement-span message, or "text extraction failed: {}"
// when the extraction crashed.
std::expected<PageText, std::string> extract_word_count_page(render::PageRenderer& renderer,
                                                             std::uint64_t page_index,
                                                             TextExclusions exclusions);

}  // namespace ts::text
