#pragma once
// Placement clicks and area drags on a page: the stamp tools and a waiting
// file attachment place where the user clicks; the marquee-zoom and
// snapshot tools drag a rectangle for the document view; the sign-area tool
// drags the rectangle of a new signature. Each leaves an edit or a request
// in the tab.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

inline constexpr float kMinSignSide = 8.0f;  // screen points

// The colour (r, g, b, 0..1) of the standard stamp with the index.
std::array<double, 3> stamp_colour(std::uint8_t index);

// The add-comment edit of a stamp of `size` page units centred on `click`
// (page units) of the page.
engine::DocumentEdit stamp_edit(const PageGeometry& geometry, const PageInfo& info,
                                std::uint64_t page, ViewPoint click, std::uint8_t index,
                                std::array<double, 2> size, std::string_view author,
                                std::string_view name_line);

// The add-stamp edit of the custom stamp's picture centred on `at` (PDF
// space) of the page, at the picture's natural size.
engine::DocumentEdit custom_stamp_edit(const CustomStamp& stamp, std::string_view author,
                                       std::uint64_t page, PdfPoint at);

// The rectangle between two screen points, corners in order, kept inside `page_rect`.
ViewRect clamped_drag_rect(ViewPoint a, ViewPoint b, const ViewRect& page_rect);

// The page step.
void placement_and_area_drags(PageStepContext& step);

}  // namespace ts::ui
