/*
 * Draws the pages near the view as sheets with whatever image is cached, and collects the images
 * to render and the pages on screen. Layout rectangles are first moved to the screen, then tested
 * against the view grown by a margin, so images are requested before their pages scroll in.
 * Nothing is rendered or stored here; the caller acts on the returned lists.
 */
#include "ui/canvas/standin_painter.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

constexpr ImU32 kSheet = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kFailedSheet = IM_COL32(251, 244, 244, 255);
constexpr ImU32 kBorder = IM_COL32(0, 0, 0, 46);

// Touching edges count as meeting.
bool meets(const ViewRect& a, const ViewRect& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

ViewRect grown(const ViewRect& r, float by) {
    return {r.min_x - by, r.min_y - by, r.max_x + by, r.max_y + by};
}

// The layout rectangle on the screen, its corner on whole physical pixels.
ViewRect screen_rect(const ViewRect& laid, ViewPoint origin, float pixels_per_point) {
    // A zero, negative or non-finite ratio falls back to 1, so the divisions below stay defined.
    // Only the corner is rounded and the size is kept: at 1.5 pixels per point, x = 10.2 becomes
    // 15.3, then 15, then 10.
    const float ppp =
        pixels_per_point > 0 && std::isfinite(pixels_per_point) ? pixels_per_point : 1;
    const float x = std::round((laid.min_x + origin.x) * ppp) / ppp;
    const float y = std::round((laid.min_y + origin.y) * ppp) / ppp;
    return {x, y, x + laid.width(), y + laid.height()};
}

// The whole-page image at the zoom, or a coarser one when that would be too
// large for one texture.
PageImageWant whole_page_want(std::uint64_t page, const PageInfo& info, float render_scale) {
    const float longest = std::max(usable_side(info.width), usable_side(info.height));
    float scale = render_scale;
    // Written as a negated comparison so that a NaN product is capped as well. A side of 800 at
    // scale 6 would need 4800 pixels, so the scale drops to 2048 / 800 = 2.56. The key is made
    // from the scale after this.
    if (!(longest * scale <= kMaxWholeImageSide)) scale = kCappedImageSide / longest;
    return {page, scale_key(scale), scale, ImageKind::WholePage, 0, 0, 0, 0};
}

ImVec2 at(const ViewRect& r, ViewPoint f) {
    return {r.min_x + f.x * r.width(), r.min_y + f.y * r.height()};
}

}  // namespace

void paint_page_texture(ImDrawList& draw, ImTextureID texture, const ViewRect& rect,
                        std::uint16_t view_rotation) {
    const unsigned turns = quarter_turns(view_rotation);
    const ViewPoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ImVec2 p[4];
    // The texture coordinates stay in image order and only the screen corners turn, which rotates
    // the picture without a new image.
    for (int i = 0; i < 4; ++i) p[i] = at(rect, turn_fraction(corners[i], turns));
    draw.AddImageQuad(texture, p[0], p[1], p[2], p[3], {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

StandinPaintResult paint_pages_standin(ImDrawList& draw, const StandinPaintInputs& in) {
    StandinPaintResult result;
    const ViewRect painting = grown(in.view_rect, kPaintMargin);
    for (std::uint64_t page : in.layout.page_order) {
        // The order may name pages that the rectangles or the page list do not cover; both are
        // indexed by page below.
        if (page >= in.layout.page_rects.size() || page >= in.pages.size()) continue;
        const ViewRect rect =
            screen_rect(in.layout.page_rects[page], in.origin, in.pixels_per_point);
        if (!meets(rect, painting)) continue;
        if (meets(rect, in.view_rect)) result.visible_pages.push_back({page, rect});

        const bool failed = in.caches.failed_pages.contains(page);
        draw.AddRectFilled({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y},
                           failed ? kFailedSheet : kSheet);
        if (!failed) {
            // Wanted even when an image is cached: the cache is looked up by page alone, so an
            // image of another scale is stretched over the sheet meanwhile.
            result.image_wants.push_back(whole_page_want(page, in.pages[page], in.render_scale));
            if (const auto it = in.caches.page_images.find(page); it != in.caches.page_images.end())
                paint_page_texture(draw, it->second.texture, rect, in.view_rotation);
        }
        draw.AddRect({rect.min_x - 0.5f, rect.min_y - 0.5f}, {rect.max_x + 0.5f, rect.max_y + 0.5f},
                     kBorder);
    }
    return result;
}

VisibleSpan visible_span(std::span<const PageScreenRect> visible) {
    // Starts inverted, so the first page sets both ends. Pages 5 and 3 give 3 to 5, whatever their
    // order; an empty list returns the default span instead of this start value.
    VisibleSpan span{~std::uint64_t{0}, 0};
    for (const PageScreenRect& r : visible) {
        span.first = std::min(span.first, r.page);
        span.last = std::max(span.last, r.page);
    }
    return visible.empty() ? VisibleSpan{} : span;
}

}  // namespace ts::ui
