#pragma once
// Export to Word, PowerPoint, web pages and rich text: the session's pages
// as positioned text runs and pictures, handed to the export library's
// writer of the chosen format.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "export/export_model.hpp"

namespace ts::engine {

enum class ExportFormat : std::uint8_t { Docx = 0, Pptx = 1, Html = 2, Rtf = 3 };

// 0 to 3 are their formats; any other value is DOCX.
ExportFormat export_format(std::uint8_t value);

// One page per page of the session, in points of the page as shown; none
// without an editable document. A line of text in one font is a run; its
// font name tells bold ("bold", "black", "heavy") and italic ("italic",
// "oblique"). Each image object is exported once and its bytes shared by
// all its placements.
std::vector<export_::ExportPage> export_pages(const Session& session);

// The document's title, else the file name without its trailing ".pdf"s.
std::string export_title(const Session& session);

// The exported file's bytes; fails when the file would pass its format's
// limits.
std::expected<cos::SharedBytes, EngineError> export_document(const Session& session,
                                                             ExportFormat format);

}  // namespace ts::engine
