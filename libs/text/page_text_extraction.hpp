#pragma once
// Where a text request meets text extraction.
#include <cstdint>
#include <expected>
#include <string>

#include "render/page_renderer.hpp"
#include "render/render_document.hpp"
#include "text/page_text.hpp"
#include "text/text_glyph.hpp"

namespace ts::text {

// The page's text in reading order, read with the renderer's interpreter
// settings and without the excluded content. Fails with "the page could not
// be read" for a page beyond the document, with the page frame's error (as a
// raster of the page would), or with the mixed-span message when a
// replacement text covers excluded and kept content. An exception thrown
// from here is a crash of the extraction.
std::expected<PageText, std::string> extract_page_text(render::RenderDocument& document,
                                                       std::uint64_t page_index,
                                                       const render::InterpreterSettings& settings,
                                                       TextExclusions exclusions);

// The text job of a render request (a render::PageTextReader): the page's
// text, "page {n} does not exist", the page frame's error, or a crash as
// "text extraction crashed on page {n}: {message}". The turn is released
// once the page is captured; line assembly runs without the document.
render::JobOutcome read_request_text(render::RenderDocument& document,
                                     const render::InterpreterSettings& settings,
                                     const render::RenderRequest& request,
                                     render::DocumentTurn& turn);

}  // namespace ts::text
