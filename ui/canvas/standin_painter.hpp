#pragma once
// A plain page painter for the document view until the full page painting
// arrives: a white sheet per page, its image when the tab has one, a tinted
// sheet for a page that failed; it reports the images it wants and the pages
// on screen.
#include <imgui.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

inline constexpr float kPaintMargin = 400.0f;         // points around the view still painted
inline constexpr float kMaxWholeImageSide = 4096.0f;  // pixels
inline constexpr float kCappedImageSide = 2048.0f;    // pixels, above the maximum

struct StandinPaintInputs {
    const PageLayout& layout;
    ViewPoint origin;    // screen position of the content's top-left corner
    ViewRect view_rect;  // the visible part of the page area on the screen
    std::uint16_t view_rotation = 0;
    float render_scale = 1;  // image pixels per page point at the current zoom
    float pixels_per_point = 1;
    const PageCaches& caches;
    std::span<const PageInfo> pages;
};

struct StandinPaintResult {
    std::vector<PageImageWant> image_wants;     // layout order
    std::vector<PageScreenRect> visible_pages;  // on screen, layout order
};

// Paints the texture over the whole page rectangle, turned by the view
// rotation.
void paint_page_texture(ImDrawList& draw, ImTextureID texture, const ViewRect& rect,
                        std::uint16_t view_rotation);

StandinPaintResult paint_pages_standin(ImDrawList& draw, const StandinPaintInputs& in);

// The pages on screen as a span of page indices.
VisibleSpan visible_span(std::span<const PageScreenRect> visible);

}  // namespace ts::ui
