#pragma once
// Word documents (WordprocessingML packages): one section per page with the
// page's size. A page reflows as paragraphs, tables and inline pictures, or,
// when it has turned text or content lying over other content, keeps its
// look with every run in a floating text box and every picture floating.
#include <cstddef>
#include <expected>
#include <optional>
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

// The box a page's text and pictures fill, in points.
struct ContentBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The w:sectPr of a page of the given size in points: margins of an eighth
// of the side up to an inch, narrower where the content reaches further out
// (down to a quarter inch), so that the page's lines fit as they were set.
std::string docx_section(double width, double height,
                         const std::optional<ContentBox>& content = {});

// The box of the page's runs and pictures that have finite boxes; none
// without any.
std::optional<ContentBox> content_box(const ExportPage& page);

}  // namespace ts::export_
