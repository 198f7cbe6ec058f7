#pragma once
// The structure inspection: the rendering parser decides whether the bytes
// open and gives the version and page records; the object layer, or MuPDF's
// object layer when that path is not clean, gives everything else. Runs on
// the caller's thread; every step that parses runs under a crash guard.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "inspect/summary.hpp"
#include "render/pdf_open_error.hpp"
#include "render/render_document.hpp"

namespace ts::inspect {

// The decode limit of the object layer and the heap of MuPDF's object
// layer during an inspection.
inline constexpr std::uint64_t kInspectDecodeLimit = 268'435'456;

std::expected<StructureSummary, render::PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password);
// The same, reading through `loaded`, the object layer's document of these
// bytes opened with this password, instead of loading it once more: the
// inspection shares its parsed objects, and later readers of `loaded` find
// the ones the inspection parsed. What the inspection decodes keeps to its
// own limit.
std::expected<StructureSummary, render::PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded);

// The summary's comment list alone, as inspect_structure through `loaded`
// lists it, without reading the rest of the structure or the links.
std::expected<std::vector<InspectComment>, render::PdfOpenError> inspect_comments(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded);

// What a refresh carries between inspections of one document.
struct FieldCarry {
    // In: form fields an earlier inspection read through the object layer
    // from field objects the caller knows to be unchanged since; the object
    // layer's reading then takes them instead of walking the form again.
    const std::vector<InspectField>* kept = nullptr;
    // Out: whether this inspection read the document through the object
    // layer (and so its fields may be carried into a later one).
    bool through_object_layer = false;
};
// With `opened`, the rendering parser's document of the bytes is handed out
// there when the inspection succeeds, its page count already settled when
// the object layer's page tree proved it, instead of being closed.
std::expected<StructureSummary, render::PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded, FieldCarry& carry, render::OpenedDocument* opened = nullptr);

// The font report of the document's pages (collect_font_report), read as
// the inspection reads the summary: through the object layer when that
// path is clean, else through MuPDF's. Only one dialog shows it, so it is
// read when asked for rather than with the summary. With `loaded`, as for
// the summary above.
std::expected<std::vector<FontReportEntry>, render::PdfOpenError> inspect_fonts(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password);
std::expected<std::vector<FontReportEntry>, render::PdfOpenError> inspect_fonts(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded);

// The pages as the rendering parser reads and draws them, from the bytes
// alone (no object-layer shortcut).
std::expected<std::vector<SummaryPage>, render::PdfOpenError> rendered_pages(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password);

// Succeeds when the rendering parser opens the bytes with `expected_pages`
// pages.
std::expected<void, render::PdfOpenError> open_pdf_guarded(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    std::uint64_t expected_pages);

}  // namespace ts::inspect
