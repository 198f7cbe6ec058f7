#pragma once
// Where the pages of a tab lie in the view's scrolled content: one page or
// two-page spreads per row (the cover page alone), every row in continuous
// mode or only the current one otherwise, turned by the view rotation, at the
// tab's zoom or the zoom its fit mode gives for the viewport.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr float kLayoutMargin = 16.0f;  // view points around the pages
inline constexpr float kPageGap = 12.0f;       // view points between pages

// What a layout was made from: the same source gives the same layout, so a
// frame lays out again only when one of these changed.
struct LayoutSource {
    struct ViewFacts {
        float zoom = 0;
        ZoomMode zoom_mode = ZoomMode::Custom;
        bool continuous = false;
        bool two_up = false;
        bool cover_page = false;
        std::uint16_t view_rotation = 0;
        ViewSize viewport;
        std::uint64_t current_page = 0;  // only while not continuous
        friend bool operator==(const ViewFacts&, const ViewFacts&) = default;
    } view;
    // Each page's width and height as given, bit for bit: comparing bits
    // is what keeps the per-frame check of a large document cheap.
    std::vector<std::uint64_t> page_size_bits;
};

struct PageLayout {
    std::vector<std::uint64_t> page_order;  // laid-out pages, in layout order
    std::vector<ViewRect> page_rects;       // by page, content coordinates; empty when not laid out
    // The top and bottom of each page's row, by position in `page_order`:
    // both rise along the order, so the rows in view are found by bisection.
    std::vector<float> row_tops;
    std::vector<float> row_bottoms;
    ViewSize content_size;
    float zoom = 1.0f;  // the zoom the pages were laid out at
    std::optional<LayoutSource> source;
};

// Lays out `pages` into `out`, reusing its storage; an `out` laid out from
// the same source is left as it is.
void layout_pages(const ViewState& view, std::span<const PageInfo> pages, PageLayout& out);
PageLayout layout_pages(const ViewState& view, std::span<const PageInfo> pages);

// The first page of the row (page or spread) that holds `page`.
std::uint64_t row_start(const ViewState& view, std::uint64_t page);

// The page's laid-out rectangle, if it was laid out.
const ViewRect* laid_out_rect(const PageLayout& layout, std::uint64_t page);

}  // namespace ts::ui
