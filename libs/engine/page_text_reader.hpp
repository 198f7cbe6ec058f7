#pragma once
// The text of a document's pages as search and copy read it, drawn by a
// renderer of its own over the document's bytes, for the tools that read
// whole documents on a worker (comparison, export).
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "cos/object.hpp"
#include "render/page_renderer.hpp"
#include "render/page_text.hpp"

namespace ts::engine {

// Comments shown, no layer states, no reading colours.
render::PageRenderer page_text_renderer(const cos::SharedBytes& bytes,
                                        const std::optional<std::string>& password);

// The page's text (empty for a page without any), or why it could not be
// read.
std::expected<std::shared_ptr<const render::PageText>, std::string> read_page_text(
    render::PageRenderer& renderer, std::uint64_t page);

}  // namespace ts::engine
