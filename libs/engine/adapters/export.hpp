#pragma once
// Stand-in for exporting: writing a document as a word-processor,
// presentation, web or rich-text file is not available yet.
#include <cstdint>
#include <expected>

#include "cos/document.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

struct Session;

// The document as a file of format 0 DOCX, 1 PPTX, 2 HTML or 3 RTF.
std::expected<cos::SharedBytes, EngineError> export_document(const Session& session,
                                                             std::uint8_t format);

}  // namespace ts::engine
