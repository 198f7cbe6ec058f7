/*
 * Fits the zoom to a page's visible content and copies an area of a page as a picture. Both
 * operations look up the tab's session, render once on a short-lived pool through render_for(),
 * which blocks the caller, and report failures as text. The fit measures the raster's content box
 * and sets the view's zoom and pending position. The copy turns the area into a pixel window,
 * offers the raster to the system clipboard and then keeps it as the last snapshot.
 */
#include "ui/zoom_snap/zoom_snap.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/zoom_snap/content_box.hpp"
#include "ui/zoom_snap/one_off_render.hpp"
#include "ui/zoom_snap/snapshots.hpp"

namespace ts::ui {

namespace {

constexpr float kAnchorRight = 16.0f;  // points from the visible area's left edge
constexpr float kAnchorDown = 28.0f;
constexpr float kViewMargin = 32.0f;
constexpr float kMinAvailableWidth = 50.0f;

// Comments shown, no reading colours, no layer hidden; the document's password.
renderpool::RenderOptions one_off_options(const engine::Session& session) {
    renderpool::RenderOptions options;
    options.password = session.render_options.password;
    return options;
}

// Renders on a pool of its own; the pool's threads go with the retired ones.
renderpool::RenderResult render_for(std::vector<renderpool::WorkerThread>& retired_threads,
                                    const engine::Session& session,
                                    const renderpool::RenderRequest& request,
                                    renderpool::RenderPoolHooks hooks) {
    // The workers come back unjoined, so they are kept in retired_threads, after a failed render
    // as well.
    OneOffRender done =
        render_one_off(session.render_source, one_off_options(session), request, std::move(hooks));
    for (renderpool::WorkerThread& thread : done.workers)
        retired_threads.push_back(std::move(thread));
    return std::move(done.result);
}

std::optional<float> pixels_per_point(const ShellContext* shell) {
    if (!shell || !shell->imgui()) return std::nullopt;
    return shell->imgui()->IO.DisplayFramebufferScale.y;
}

// The negated test also catches NaN, which becomes 0. The upper bound is the largest float below
// 2^32; values from there on give the maximum, since converting an out-of-range double is
// undefined.
std::uint32_t saturating_u32(double value) {
    if (!(value > 0)) return 0;
    if (value >= 4294967040.0) return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

struct TurnedBox {
    float left = 0, top = 0, right = 0;
};

// The content box (fractions of the unturned page) as the view shows it.
TurnedBox turned_box(float left, float top, float right, float bottom, std::uint16_t rotation) {
    // Turning can swap the corners, so minimum and maximum are taken afresh: a half turn takes
    // left 0.1 and right 0.7 to 0.9 and 0.3, which gives left 0.3 and right 0.9.
    const ViewPoint a = turn_fraction({left, top}, quarter_turns(rotation));
    const ViewPoint b = turn_fraction({right, bottom}, quarter_turns(rotation));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x)};
}

}  // namespace

// Without a known display density 2 is assumed: at zoom 1 that gives 2 * 4/3, about 2.67 pixels
// per page point. NaN has its own case because clamp would pass it on.
float snapshot_scale(std::optional<float> pixels_per_point, float zoom) {
    // A page point is 4/3 view points at zoom 1, as the view draws it.
    const float scale = pixels_per_point.value_or(2.0f) * zoom;
    if (std::isnan(scale)) return 0.5f * kViewPointsPerPagePoint;
    return std::clamp(scale, 0.5f, 8.0f) * kViewPointsPerPagePoint;
}

// Sizes are taken from the unrounded area and are at least 1. A width of 225 points at scale
// 2.6666667 can come out as 600.00002; less 0.01 it rounds up to 600, not 601.
PixelWindow snapshot_pixel_window(const SnapshotArea& area, float scale) {
    const double s = scale;
    // A hundredth of a pixel is rounding of the area's points, not a pixel
    // more: a 600-pixel drag gives 600 pixels.
    return {saturating_u32(std::floor(double(area.left) * s)),
            saturating_u32(std::floor(double(area.top) * s)),
            std::max(saturating_u32(std::ceil((double(area.right) - area.left) * s - 0.01)), 1u),
            std::max(saturating_u32(std::ceil((double(area.bottom) - area.top) * s - 0.01)), 1u)};
}

std::optional<std::string> fit_visible_content_zoom(
    Documents& documents, std::vector<renderpool::WorkerThread>& retired_threads,
    std::size_t tab_index, renderpool::RenderPoolHooks hooks) {
    DocumentTab& tab = documents.tabs.at(tab_index);
    const engine::Session* session = session_of(documents, tab.document_id);
    if (!session) return std::string(kNoDocument);
    ViewState& view = tab.view;
    const std::uint64_t page = view.current_page;

    const std::vector<PageInfo> pages = session_pages(*session);
    float long_side = 792.0f;
    if (page < pages.size()) {
        const float w = pages[page].width, h = pages[page].height;
        // std::max returns its first argument when the comparison involves NaN, so a NaN width
        // needs this test, while a NaN height already gives the width.
        long_side = std::isnan(w) ? h : std::max(w, h);
        if (std::isnan(long_side)) long_side = 792.0f;
    }
    const float scale = std::clamp(kFitVisibleLongSide / long_side, 0.1f, 4.0f);
    const renderpool::RenderResult raster =
        render_for(retired_threads, *session, {page, 0, render::WholePage{}, scale, false, false},
                   std::move(hooks));
    if (raster.error) return *raster.error;

    const std::optional<PixelBox> box =
        visible_content_box(raster.pixels, raster.width, raster.height);
    const std::vector<ViewRect>& laid = tab.frame.layout.page_rects;
    // Without a content box or a laid-out rectangle there is nothing to measure against, so the
    // page's width is fitted instead; the caller gets no error.
    if (!box || page >= laid.size()) {
        view.zoom_mode = ZoomMode::FitWidth;
        return std::nullopt;
    }
    const float w = float(raster.width), h = float(raster.height);
    const TurnedBox turned =
        turned_box(float(box->left) / w, float(box->top) / h, float(box->right) / w,
                   float(box->bottom) / h, view.view_rotation);
    // The lower bounds here and below keep the division by content_width away from zero.
    const float visible_fraction = std::max(turned.right - turned.left, 0.01f);
    const float content_width = std::max(laid[page].width() * visible_fraction, 1.0f);
    const float available = std::max(
        view.visible_rect.max_x - view.visible_rect.min_x - kViewMargin, kMinAvailableWidth);
    // The laid width already includes the current zoom, hence the ratio: at zoom 1, a page 800
    // wide with content from 0.1 to 0.9 has 640 of content, and a view of 1000 leaves 968, giving
    // 1.5125.
    view.zoom = clamp_zoom(view.zoom * available / content_width).value_or(kMinZoom);
    view.zoom_mode = ZoomMode::Custom;
    view.pending_position = PagePosition{page,
                                         std::clamp(turned.left, 0.0f, 1.0f),
                                         std::clamp(turned.top, 0.0f, 1.0f),
                                         {kAnchorRight, kAnchorDown}};
    return std::nullopt;
}

std::expected<SnapshotSize, std::string> copy_snapshot_to_clipboard(
    Documents& documents, Snapshots& snapshots,
    std::vector<renderpool::WorkerThread>& retired_threads, const ShellContext* shell,
    std::size_t tab_index, std::uint64_t page, const SnapshotArea& area,
    renderpool::RenderPoolHooks hooks) {
    const DocumentTab& tab = documents.tabs.at(tab_index);
    const engine::Session* session = session_of(documents, tab.document_id);
    if (!session) return std::unexpected(std::string(kNoDocument));
    const float scale = snapshot_scale(pixels_per_point(shell), tab.view.zoom);
    const PixelWindow window = snapshot_pixel_window(area, scale);
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
    if (std::uint64_t{window.width} * window.height > kMaxSnapshotPixels)
        return std::unexpected(std::string(kAreaTooLarge));

    renderpool::RenderResult raster =
        render_for(retired_threads, *session,
                   {page, 0, render::PageRegion{window.x, window.y, window.width, window.height},
                    scale, false, false},
                   std::move(hooks));
    if (raster.error) return std::unexpected(*raster.error);
    // With the system clipboard off or absent, the picture is only kept in last_snapshot. A failed
    // put returns before that, leaving the previous snapshot in place.
    if (snapshots.system_clipboard && snapshots.image_clipboard) {
        if (auto put =
                snapshots.image_clipboard->put_image(raster.width, raster.height, raster.pixels);
            !put)
            return std::unexpected(put.error().message());
    }
    // A plain copy: the raster's own buffer belongs to the render worker's
    // memory and goes back to it.
    snapshots.last_snapshot = {
        raster.width, raster.height,
        std::vector<render::Rgba>(raster.pixels.begin(), raster.pixels.end())};
    return SnapshotSize{snapshots.last_snapshot.width, snapshots.last_snapshot.height};
}

}  // namespace ts::ui
