/*
 * Turns pointer input on a page into a crop edit or into moved camera corners.
 * crop_and_camera_corners runs as a step for one page, gathers the pointer facts and passes them
 * to crop_step or camera_step according to the selected tool. Both keep their progress in the
 * shared PageToolState between frames, with the page it belongs to, so steps for other pages leave
 * it alone. A finished crop is left in pending_edit, while camera corners simply stay in the
 * state.
 */
#include "ui/crop/crop_tool.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kOutsideCrop = IM_COL32(0, 0, 0, 70);
constexpr ImU32 kCropStroke = IM_COL32(20, 115, 230, 255);
// camera_step places and moves corners only while the view override has this value.
constexpr std::uint8_t kNoViewOverride = 4;

void shape(PointerShape s) { set_pointer_shape(ImGui::GetCurrentContext(), s); }

// The page outside C dimmed in four bands, C outlined one pixel wide.
void paint_crop(const ViewRect& page, const ViewRect& c, float pixels_per_point) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The top and bottom bands take the full page width and the side bands only the height between
    // them; overlapping translucent bands would look darker where they meet.
    fill_rect(draw, {page.min_x, page.min_y}, {page.max_x, c.min_y}, kOutsideCrop, 0);
    fill_rect(draw, {page.min_x, c.max_y}, {page.max_x, page.max_y}, kOutsideCrop, 0);
    fill_rect(draw, {page.min_x, c.min_y}, {c.min_x, c.max_y}, kOutsideCrop, 0);
    fill_rect(draw, {c.max_x, c.min_y}, {page.max_x, c.max_y}, kOutsideCrop, 0);
    // The width is given in points: at 2 pixels per point, 0.5 points make one pixel.
    stroke_rect(draw, {c.min_x, c.min_y}, {c.max_x, c.max_y}, kCropStroke, 0,
                1.0f / pixels_per_point, StrokeKind::Middle);
}

bool finite(const ViewRect& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y);
}

void crop_step(PageStepContext& step, const PointerFacts& f) {
    AreaToolInputs& tools = *step.inputs.area_tools;
    const ViewRect& page_rect = step.geometry.rect;
    // The pointer shape is set before the permission check, so a refused crop still shows why
    // nothing happens.
    if (f.known && f.over_area && page_rect.contains(f.position)) {
        shape(tools.crop_allowed ? PointerShape::Crosshair : PointerShape::NotAllowed);
        step.facts.cursor_free = false;
    }
    if (!tools.crop_allowed) return;
    PageToolState& state = tools.state;
    // Tests where the press began, not where the pointer is now, since it may have left the page
    // before the movement counts as a drag.
    if (f.drag_started && page_rect.contains(f.press_origin))
        state.crop_drag = CropDrag{step.page, f.press_origin};
    if (state.crop_drag && state.crop_drag->page == step.page) {
        step.facts.pointer_taken = true;
        // A drag from (300, 100) to (700, 900) on a 400 × 300 page at the origin becomes 300 to
        // 400 across and 100 to 300 down.
        const ViewRect c = clamped_drag_rect(state.crop_drag->origin, f.position, page_rect);
        // Zero, negative and NaN scales all fail the comparison and give 1, which keeps the
        // division in paint_crop valid.
        const float ppp = step.inputs.pixels_per_point > 0 ? step.inputs.pixels_per_point : 1.0f;
        const bool usable =
            f.known && std::isfinite(f.position.x) && std::isfinite(f.position.y) && finite(c);
        if (f.dragging && usable) paint_crop(page_rect, c, ppp);
        if (f.drag_stopped) {
            // Cleared before the size is checked, so a drag that is too small or unusable ends as
            // well.
            state.crop_drag.reset();
            if (usable && c.width() >= kMinCropSide && c.height() >= kMinCropSide &&
                step.page < step.inputs.pages.size()) {
                const auto pages = step.inputs.pages;
                // Opposite corners are converted one by one, because y runs upwards in PDF space
                // and a turned view can swap the axes.
                const PdfPoint a =
                    screen_to_page_point(step.geometry, pages, step.page, {c.min_x, c.min_y});
                const PdfPoint b =
                    screen_to_page_point(step.geometry, pages, step.page, {c.max_x, c.max_y});
                tools.pending_edit = crop_page_edit(step.page, pdf_rect(a, b));
            }
        }
    }
    if (f.double_click && page_rect.contains(f.position)) state.page_boxes_request = step.page;
}

// The corners go from Unplaced to Idle, and between Idle and Dragging as one is grabbed and let
// go. The order of the steps below lets a single press on another page both place the corners
// there and grab one.
void camera_step(PageStepContext& step, const PointerFacts& f) {
    AreaToolInputs& tools = *step.inputs.area_tools;
    const ViewRect& page_rect = step.geometry.rect;
    const bool over_page = f.known && f.over_area && page_rect.contains(f.position);
    if (!tools.modify_allowed) {
        if (over_page) shape(PointerShape::NotAllowed);
        return;
    }
    if (tools.view_override != kNoViewOverride) return;
    CameraCorners& corners = tools.state.camera_corners;
    const ViewSize size = step.geometry.size;
    // Only unplaced corners follow the current page; once placed, they stay on their page until
    // another one is pressed.
    if (corners.phase == CameraCorners::Unplaced && step.page == step.inputs.view.current_page)
        corners = placed_corners(step.page, size);

    const bool pressed_here = page_rect.contains(f.press_origin);
    if ((f.primary_click || f.drag_started) && pressed_here) {
        if (corners.page != step.page || corners.phase == CameraCorners::Unplaced)
            corners = placed_corners(step.page, size);
        if (f.drag_started) {
            // The grab is judged at the press point, as the pointer has already moved away from it
            // when a drag starts.
            const auto grabbed =
                corner_at(corner_screen_points(step.geometry, corners), f.press_origin);
            // A drag that starts away from the handles leaves the corners idle, so its later
            // movement moves nothing.
            corners.phase = grabbed ? CameraCorners::Dragging : CameraCorners::Idle;
            if (grabbed) corners.corner = *grabbed;
        }
    }
    if (corners.page != step.page || corners.phase == CameraCorners::Unplaced) return;
    if (corners.phase == CameraCorners::Dragging) {
        step.facts.pointer_taken = true;
        shape(PointerShape::Grabbing);
        if (f.known && f.dragging) {
            // Corners are kept in page units, so they stay on the same spot of the page when the
            // view scrolls or zooms. A point that is not finite keeps the last position, and one
            // off the page is held at its edge: (-50, -40) becomes (0, 0).
            const ViewPoint units = screen_to_page_units(step.geometry, f.position);
            if (std::isfinite(units.x) && std::isfinite(units.y))
                corners.corners[corners.corner] = {std::clamp(units.x, 0.0f, size.width),
                                                   std::clamp(units.y, 0.0f, size.height)};
        }
    } else if (f.known && corner_at(corner_screen_points(step.geometry, corners), f.position)) {
        shape(PointerShape::Grab);
    }
    // Comes after the move above, so the release frame is still handled as part of the drag.
    if (f.drag_stopped && corners.phase == CameraCorners::Dragging)
        corners.phase = CameraCorners::Idle;
}

}  // namespace

engine::DocumentEdit crop_page_edit(std::uint64_t page, const std::array<double, 4>& rect) {
    return engine::DocumentEdit{engine::edits::SetPageBoxes{
        {engine::BoxChange::Kind::Rectangle, rect}, {page}, engine::BoxKind::CropBox}};
}

CameraCorners placed_corners(std::uint64_t page, ViewSize size) {
    // A 400 × 300 page gives insets of 20 and 15, so the corners run from (20, 15) to (380, 285),
    // clockwise from the top left.
    const float dx = kCornerInset * size.width, dy = kCornerInset * size.height;
    CameraCorners c;
    c.phase = CameraCorners::Idle;
    c.page = page;
    c.corners = {ViewPoint{dx, dy}, ViewPoint{size.width - dx, dy},
                 ViewPoint{size.width - dx, size.height - dy}, ViewPoint{dx, size.height - dy}};
    return c;
}

std::array<ViewPoint, 4> corner_screen_points(const PageGeometry& geometry,
                                              const CameraCorners& corners) {
    std::array<ViewPoint, 4> out;
    for (std::size_t i = 0; i < 4; ++i) out[i] = page_units_to_screen(geometry, corners.corners[i]);
    return out;
}

std::optional<std::uint64_t> corner_at(const std::array<ViewPoint, 4>& screen, ViewPoint point) {
    std::optional<std::uint64_t> best;
    // Squared distances are compared, which needs no root. The search starts at the limit, 12 × 12
    // = 144, and a corner at exactly that distance still counts; after a first hit only a strictly
    // nearer corner replaces it, so ties keep the lower index.
    float best_distance = kCornerGrabDistance * kCornerGrabDistance;
    for (std::uint64_t i = 0; i < 4; ++i) {
        const float dx = screen[i].x - point.x, dy = screen[i].y - point.y;
        const float d = dx * dx + dy * dy;
        if (d <= best_distance && (!best || d < best_distance)) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

void crop_and_camera_corners(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    // Without area tools there is no state to work on, and a locked view takes no tool input.
    if (!in.area_tools || in.view_locked) return;
    const PointerFacts& f = pointer_facts(in.area_tools->state, in.view_rect);
    if (in.area_tools->tool.kind == PageToolKind::Crop) crop_step(step, f);
    if (in.area_tools->tool.kind == PageToolKind::EnhanceCamera) camera_step(step, f);
}

}  // namespace ts::ui
