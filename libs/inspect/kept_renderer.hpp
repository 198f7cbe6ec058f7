#pragma once
// The structure inspection that hands on the rendering parser's document it
// opened, so that the renderer of the same bytes starts from it instead of
// parsing the file once more.
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "inspect/structure_inspection.hpp"
#include "render/render_document.hpp"

namespace ts::inspect {

// The rendering parser's document of the inspected bytes, and the password
// it accepted (none when the file opened without one).
struct KeptRenderer {
    std::unique_ptr<render::RenderDocument> document;
    std::optional<std::string> password;
};

// inspect_structure reading through `loaded`, with `carry`; on success
// `kept` holds the rendering parser's document it opened.
std::expected<StructureSummary, render::PdfOpenError> inspect_structure_keeping_renderer(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded, FieldCarry& carry, KeptRenderer& kept);

}  // namespace ts::inspect
