#pragma once
// Where the pages of a tab lie in the view's scrolled content: one page or
// two-page spreads per row (the cover page alone), every row in continuous
// mode or only the current one otherwise, turned by the view rotation, at the
// tab's zoom or the zoom its fit mode gives for the viewport.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr float kLayoutMargin = 16.0f;  // view points around the pages
inline constexpr float kPageGap = 12.0f;       // view points between pages

struct PageLayout {
    std::vector<std::uint64_t> page_order;  // laid-out pages, in layout order
    std::vector<ViewRect> page_rects;       // by page, content coordinates; empty when not laid out
    ViewSize content_size;
    float zoom = 1.0f;  // the zoom the pages were laid out at
};

// Lays out `pages` into `out`, reusing its storage.
void layout_pages(const ViewState& view, std::span<const PageInfo> pages, PageLayout& out);
PageLayout layout_pages(const ViewState& view, std::span<const PageInfo> pages);

// The first page of the row (page or spread) that holds `page`.
std::uint64_t row_start(const ViewState& view, std::uint64_t page);

// The page's laid-out rectangle, if it was laid out.
const ViewRect* laid_out_rect(const PageLayout& layout, std::uint64_t page);

}  // namespace ts::ui
