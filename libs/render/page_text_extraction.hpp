#pragma once
// Where a text request meets text extraction.
#include <cstdint>
#include <expected>
#include <string>

#include "render/page_renderer.hpp"
#include "render/page_text.hpp"
#include "render/render_document.hpp"
#include "render/text_glyph.hpp"

namespace ts::render {

// The page's text in reading order, read with the renderer's interpreter
// settings and without the excluded content. Fails with "the page could not
// be read" for a page beyond the document, or with the mixed-span message
// when a replacement text covers excluded and kept content. An exception
// thrown from here is a crash of the extraction.
std::expected<PageText, std::string> extract_page_text(RenderDocument& document,
                                                       std::uint64_t page_index,
                                                       const InterpreterSettings& settings,
                                                       TextExclusions exclusions);

}  // namespace ts::render
