#pragma once
// The per-frame painter of the document view's page area: applies the
// view's scroll correction, walks the laid-out pages, paints those near the
// view (shadow, sheet, page image or tiles, notices, border), records where
// they lie, and after the loop follows up the scroll, scrolls at the edges
// while a selection is dragged and picks the current page. It returns the
// page images and tiles the frame wants.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_edit_previews.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/canvas/scroll_follow_up.hpp"
#include "ui/canvas/view_state.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct CommentLayerInputs;

inline constexpr float kPaintMargin = 400.0f;        // points around the view still painted
inline constexpr double kStillRenderingAfter = 6.0;  // seconds
inline constexpr float kShadowBlur = 14.0f;
inline constexpr float kShadowDrop = 3.0f;

// An image picked on a page: its box in PDF space of the page, its number
// among the page's pictures, and the document's edit count when it was
// picked (any edit drops it). A secondary click on the page area drops it too.
struct SelectedImage {
    std::array<double, 4> box{};  // x0, y0, x1, y1
    std::uint64_t page = 0;
    std::uint64_t image = 0;
    std::uint64_t edit_counter = 0;
};

// What the page area keeps in the tab beside the view state.
struct PageAreaState {
    std::vector<std::pair<std::uint64_t, PageGeometry>> page_geometries;  // this frame
    std::optional<std::string> tooltip_slot;                              // emptied for every page
    std::optional<SelectedImage> selected_image;
    bool selection_dragging = false;  // a text selection is being dragged
    double scroll_hold_until = 0.0;   // input time; 0 = wheel scrolling not held back
    bool repaint_wanted = false;      // the frame asks for the next one at once
    // Text selection, links, hover tips and page marks.
    PageOverlayState overlays{};
    // What the editing tools show over the page images.
    PageEditPreviews previews{};
};

// Where `page` was painted this frame; none when it was not.
inline const PageGeometry* painted_page_geometry(const PageAreaState& area, std::uint64_t page) {
    for (const auto& [painted, geometry] : area.page_geometries)
        if (painted == page) return &geometry;
    return nullptr;
}

struct PagePaintInputs {
    ViewState& view;
    PageCaches& caches;
    PageAreaState& area;
    std::span<const PageInfo> pages;  // the document's pages, by index
    std::span<const std::uint64_t> page_order;
    std::span<const ViewRect> page_rects;  // content coordinates, by page
    ViewSize content_size{};
    // The layout's row bands by position in `page_order`; when empty every
    // page is tried.
    std::span<const float> row_tops{};
    std::span<const float> row_bottoms{};
    ScrollCorrection scroll_correction{};
    bool view_locked = false;
    bool hand_cursor = false;
    float content_top_offset = 0;
    bool track_pressed_page = false;
    bool edge_scroll_allowed = false;
    bool edge_scroll_blocked = false;
    ViewRect view_rect{};  // the view's visible rectangle on the screen
    float pixels_per_point = 1;
    float render_scale = 1;  // image pixels per page point
    std::uint64_t render_scale_key = 0;
    float max_texture_side = 8192;  // pixels
    Color32 border_colour{0, 0, 0, 58};
    Color32 placeholder_text_colour{110, 110, 110, 255};
    Color32 shadow_colour{0, 0, 0, 60};
    // Adding text or editing text and images: lifted content is shown moving.
    bool item_tools_active = false;
    // The page tool and what the text, link and mark overlays read.
    PageToolInputs tools{};
    // The area, crop and placement tools; none: they stay off.
    AreaToolInputs* area_tools = nullptr;
    // The comment layer; none: comments are not touched on the pages.
    CommentLayerInputs* comment_layer = nullptr;
    // What the tools do on each page and the page area's context menu.
    PageStepTable steps{};
};

struct PagePaintResult {
    std::vector<PageImageWant> image_wants;    // in the order produced
    std::vector<std::uint64_t> visible_pages;  // layout order
};

// Paints the pages into the current window (the scroll area) and returns
// what it wants rendered. `viewport` is the visible part of the content in
// content coordinates before this frame's correction.
PagePaintResult paint_document_pages(PagePaintInputs& in, ViewRect viewport);

// The notice over a page still without image; it changes once the page
// has waited six seconds since its first frame without one.
std::string_view rendering_notice(PageCaches& caches, std::uint64_t page, double now);

// The pages on screen as a span of page indices.
VisibleSpan visible_span(std::span<const std::uint64_t> visible);

}  // namespace ts::ui
