#pragma once
// Between the screen over a painted page, the page's own units and PDF
// space of the page.
#include <array>
#include <cstdint>
#include <span>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"

namespace ts::ui {

struct PdfPoint {
    double x = 0;
    double y = 0;
};

// The PDF point of the page under the screen point: its fraction of the
// painted rectangle, the view rotation undone, the page's /Rotate undone,
// then onto the page box (y upward). `page` must lie inside `pages`.
PdfPoint screen_to_page_point(const PageGeometry& geometry, std::span<const PageInfo> pages,
                              std::uint64_t page, ViewPoint point);

// The same for a point in page units (from the top-left corner of the page
// as displayed without the view's rotation).
PdfPoint page_units_to_pdf(const PageGeometry& geometry, const PageInfo& page, ViewPoint units);

// The screen point of a point in page units.
ViewPoint page_units_to_screen(const PageGeometry& geometry, ViewPoint units);

// The smallest PDF rectangle (min x, min y, max x, max y) holding both points.
std::array<double, 4> pdf_rect(PdfPoint a, PdfPoint b);

}  // namespace ts::ui
