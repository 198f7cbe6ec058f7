/*
 * Paints the camera corners on the page that holds them, as a translucent band around the
 * quadrilateral, a red outline and round handles. camera_corners_overlay reads the corners from
 * the tool state, converts them to screen points and has camera_dimming_quads build the band,
 * which paint_mesh writes straight into the window's draw list. Nothing here changes the corners.
 */
#include "ui/crop/camera_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/canvas/page_painting.hpp"
#include "ui/crop/crop_tool.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kDimming = IM_COL32(0, 0, 0, 70);
constexpr ImU32 kCornerRed = IM_COL32(198, 40, 40, 255);
constexpr ImU32 kHandleFill = IM_COL32(255, 255, 255, 255);
constexpr float kOutlineWidth = 1.5f;
constexpr float kHandleRadius = 6.0f;
constexpr float kHandleStroke = 2.0f;

// Clockwise from the top left, as y grows downwards. The indices of nearest_page_corner and the
// band's pairing rest on this order.
std::array<ViewPoint, 4> page_corners(const ViewRect& r) {
    return {ViewPoint{r.min_x, r.min_y}, ViewPoint{r.max_x, r.min_y}, ViewPoint{r.max_x, r.max_y},
            ViewPoint{r.min_x, r.max_y}};
}

void paint_mesh(ImDrawList& draw, const std::array<ViewPoint, 16>& quads) {
    // Four quadrilaterals of two triangles need 4 × 6 = 24 indices and 16 vertices; exactly these
    // numbers must be written below.
    draw.PrimReserve(24, 16);
    const ImVec2 uv = draw._Data->TexUvWhitePixel;
    // Read after the reservation, which may begin a new vertex range, and before the vertex
    // writes, which advance the counter.
    const ImDrawIdx base = static_cast<ImDrawIdx>(draw._VtxCurrentIdx);
    for (const ViewPoint& v : quads) draw.PrimWriteVtx({v.x, v.y}, uv, kDimming);
    for (int i = 0; i < 4; ++i) {
        const ImDrawIdx q = static_cast<ImDrawIdx>(base + 4 * i);
        // Splits a quadrilateral along its 0-2 diagonal; with base 0, the second one gives 4, 5, 6
        // and 4, 6, 7.
        for (const int corner : {0, 1, 2, 0, 2, 3})
            draw.PrimWriteIdx(static_cast<ImDrawIdx>(q + corner));
    }
}

}  // namespace

std::size_t nearest_page_corner(const ViewRect& page, ViewPoint point) {
    const auto corners = page_corners(page);
    std::size_t best = 0;
    float best_distance = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const float dx = corners[i].x - point.x, dy = corners[i].y - point.y;
        const float d = dx * dx + dy * dy;
        // The first corner seeds the search, and the strict comparison keeps the lower index on a
        // tie.
        if (i == 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

std::array<ViewPoint, 16> camera_dimming_quads(const std::array<ViewPoint, 4>& c,
                                               const ViewRect& page) {
    const auto p = page_corners(page);
    const std::size_t k = nearest_page_corner(page, c[0]);
    std::array<ViewPoint, 16> out;
    // With k = 1, the first quadrilateral is C0, C1, P2, P1. The page corners run backwards so
    // that its outline does not cross itself.
    for (std::size_t i = 0; i < 4; ++i) {
        out[4 * i] = c[i];
        out[4 * i + 1] = c[(i + 1) % 4];
        out[4 * i + 2] = p[(k + i + 1) % 4];
        out[4 * i + 3] = p[(k + i) % 4];
    }
    return out;
}

void camera_corners_overlay(PageStepContext& step) {
    const PagePaintInputs& in = step.inputs;
    if (!in.area_tools || in.area_tools->tool.kind != PageToolKind::EnhanceCamera) return;
    const CameraCorners& corners = in.area_tools->state.camera_corners;
    if (corners.phase == CameraCorners::Unplaced || corners.page != step.page) return;
    const std::array<ViewPoint, 4> c = corner_screen_points(step.geometry, corners);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    // The band goes first, so the outline and then the handles lie on top of it.
    paint_mesh(draw, camera_dimming_quads(c, step.geometry.rect));
    for (const ViewPoint& v : c) draw.PathLineTo({v.x, v.y});
    draw.PathStroke(kCornerRed, ImDrawFlags_Closed, kOutlineWidth);
    for (const ViewPoint& v : c) {
        draw.AddCircleFilled({v.x, v.y}, kHandleRadius, kHandleFill);
        draw.AddCircle({v.x, v.y}, kHandleRadius, kCornerRed, 0, kHandleStroke);
    }
}

}  // namespace ts::ui
