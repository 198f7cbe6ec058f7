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
    cos::SharedBytes file_bytes;  // the text is read from these
    std::optional<std::string> password;
    std::optional<cos::Document> document;  // pictures and styles; none when view-only
    std::vector<inspect::SummaryPage> pages;
    std::string title;
};

// The pages an export had to leave out, or leave without their pictures,
// each with why: "page 3: {reason}", or "pictures: {reason}" for all pages.
using LeftOut = std::vector<std::string>;

struct ExportedPages {
    std::vector<export_::ExportPage> pages;
    LeftOut left_out;
};

struct OfficeExport {
    cos::SharedBytes bytes;
    LeftOut left_out;
};

OfficeExportJob office_export_job(const Session& session);

// Called after each page with the pages done and their total; false stops
// the export.
using ExportPageProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One page per page of the job, in points of the page as shown; none when
// the progress stopped it. The text is the page's text as search and copy
// read it (export_runs), styled by the page's own text regions: their font
// name tells bold ("bold", "black", "heavy") and italic ("italic",
// "oblique"). Every image the page shows, inside forms too, with the
// alternate text of the figure tag that covers it; each image object is
// exported once and its bytes shared by all its placements. A page whose
// text can't be read is left out and named, and so are the pictures of a
// view-only document.
ExportedPages export_pages(const OfficeExportJob& job, const ExportPageProgress& progress = {});

// The document's title, else the file name without its trailing ".pdf"s.
std::string export_title(const Session& session);

// The exported file's bytes and what they leave out; fails when the file
// would pass its format's limits, with "The export was stopped" when the
// progress stopped it, or with "No page of the document could be read" when
// every page was left out.
std::expected<OfficeExport, EngineError> export_document(const OfficeExportJob& job,
                                                         ExportFormat format,
                                                         const ExportPageProgress& progress = {});

}  // namespace ts::engine
