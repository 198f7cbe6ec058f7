#pragma once
// Word documents (WordprocessingML packages): one section per page with the
// page's size. A page reflows as paragraphs, tables and inline pictures, or,
// when it has turned text or content lying over other content, keeps its
// look with every run in a floating text box and every picture floating.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "export/export_error.hpp"
#include "export/export_model.hpp"

namespace ts::export_ {

// Pictures past these are left out of a document.
inline constexpr std::size_t kMaxDocxPictures = 1000;
inline constexpr std::size_t kMaxDocxPictureBytes = std::size_t{512} << 20;

// Fails only when the package would pass the ZIP format's limits or a part
// cannot be compressed.
std::expected<Bytes, ExportError> export_docx(std::span<const ExportPage> pages,
                                              std::string_view title);

// One w:r element: bold, italic, colour (none for black) and size.
std::string docx_run(std::string_view text, double font_size, bool bold, bool italic,
                     const RgbColor& color);

// The w:sectPr of a page of the given size in points.
std::string docx_section(double width, double height);

}  // namespace ts::export_
