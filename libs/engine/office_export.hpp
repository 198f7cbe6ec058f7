#pragma once
// Export to Word, PowerPoint, web pages and rich text: the session's pages
// as positioned text runs and pictures, handed to the export library's
// writer of the chosen format.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "export/export_model.hpp"

namespace ts::engine {

enum class ExportFormat : std::uint8_t { Docx = 0, Pptx = 1, Html = 2, Rtf = 3 };

// 0 to 3 are their formats; any other value is DOCX.
ExportFormat export_format(std::uint8_t value);

// What an export reads, taken from the session on the interface thread so
// that the export itself can run on any thread while the session changes.
struct OfficeExportJob {
    std::optional<cos::Document> document;  // none without an editable document
    std::vector<inspect::SummaryPage> pages;
    std::string title;
};

OfficeExportJob office_export_job(const Session& session);

// Called after each page with the pages done and their total; false stops
// the export.
using ExportPageProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One page per page of the job, in points of the page as shown; none
// without an editable document, or when the progress stopped it. A line of
// text in one font is a run; its font name tells bold ("bold", "black",
// "heavy") and italic ("italic", "oblique"). Each image object is exported
// once and its bytes shared by all its placements.
std::vector<export_::ExportPage> export_pages(const OfficeExportJob& job,
                                              const ExportPageProgress& progress = {});

// The document's title, else the file name without its trailing ".pdf"s.
std::string export_title(const Session& session);

// The exported file's bytes; fails when the file would pass its format's
// limits, or with "The export was stopped" when the progress stopped it.
std::expected<cos::SharedBytes, EngineError> export_document(
    const OfficeExportJob& job, ExportFormat format, const ExportPageProgress& progress = {});

}  // namespace ts::engine
