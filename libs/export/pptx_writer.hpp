#pragma once
// PowerPoint presentations (PresentationML packages): one slide per page, all
// of the first page's size, the largest text as the title and the rest of
// the page below it from the top: text boxes, pictures and tables.
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "export/export_error.hpp"
#include "export/export_model.hpp"

namespace ts::export_ {

// Fails only when the package would pass the ZIP format's limits (a slide
// is two entries, so some 32,760 pages are the most) or a part cannot be
// compressed.
std::expected<Bytes, ExportError> export_pptx(std::span<const ExportPage> pages,
                                              std::string_view title);

// One DrawingML text run: size, bold, italic and a fill unless black.
std::string pptx_run(std::string_view text, double font_size, bool bold, bool italic,
                     const RgbColor& color);

}  // namespace ts::export_
