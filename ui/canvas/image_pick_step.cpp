/*
 * Runs once per page and keeps a single selected picture, shared by all pages through the area
 * state. A step first drops a selection made stale by an edit, then lets a click or drag on its
 * own page change it, and last frames the picture if it lies on this page.
 */
#include "ui/canvas/image_pick_step.hpp"

#include <imgui.h>

#include <cmath>

#include "engine/page_pictures.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

// Each channel is scaled by 50 / 255: 58, 123 and 240 become 11, 24 and 47.
constexpr ImU32 kImageFill = IM_COL32(11, 24, 47, 50);  // the blue at alpha 50, premultiplied
constexpr ImU32 kImageStroke = IM_COL32(58, 123, 240, 255);
constexpr float kImageStrokeWidth = 2.0f;

// Converts the pointer to PDF coordinates, looks up the picture there and stores its bounds with
// the edit count they belong to. Gives nothing beside the pictures, so such a click clears the
// selection.
std::optional<SelectedImage> pick(const PageStepContext& step, const engine::Session& session,
                                  ViewPoint pointer) {
    const PagePaintInputs& in = step.inputs;
    if (step.page >= in.pages.size()) return std::nullopt;
    const PdfPoint at = screen_to_page_point(step.geometry, in.pages, step.page, pointer);
    // Read before the lookup, so an edit meanwhile cannot make it look fresh.
    const std::uint64_t counter = session.edit_count;
    const auto index = engine::image_at_point(session, step.page, {at.x, at.y});
    if (!index) return std::nullopt;
    const auto images = engine::page_images(session, step.page);
    // The index comes from a separate query, so it is checked against this list before use.
    if (*index >= images.size()) return std::nullopt;
    const cos::Rect& b = images[*index].bounds;
    return SelectedImage{{b.x0, b.y0, b.x1, b.y1}, step.page, *index, counter};
}

void paint_frame(const PageStepContext& step, const SelectedImage& image) {
    const auto& b = image.box;
    if (!std::isfinite(b[0]) || !std::isfinite(b[1]) || !std::isfinite(b[2]) ||
        !std::isfinite(b[3]))
        return;
    const ViewRect r = to_page_fraction(step.geometry, step.inputs.pages[step.page],
                                        {float(b[0]), float(b[1]), float(b[2]), float(b[3])});
    ImDrawList* draw = ImGui::GetWindowDrawList();
    fill_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kImageFill, 0);
    // Drawn outside the box, so the stroke does not cover the picture's edge.
    stroke_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kImageStroke, 0, kImageStrokeWidth,
                StrokeKind::Outside);
}

}  // namespace

void image_pick_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    std::optional<SelectedImage>& selected = in.area.selected_image;
    const engine::Session* session = in.comment_layer ? in.comment_layer->session : nullptr;
    // An edit on any page can shift picture indices or bounds, so any change of the count ends the
    // selection.
    if (selected && session && selected->edit_counter != session->edit_count) selected.reset();
    const PagePointer& p = in.area.overlays.pointer;
    if (session && in.tools.tool == PageTool::Select && !step.facts.comment_taken &&
        !in.view_locked && p.latest && step.geometry.rect.contains(*p.latest)) {
        // The first click of a double click picks, and the second, with a count of 2, clears
        // again.
        if (p.drag_started)
            selected.reset();
        else if (p.clicked)
            selected = p.click_count >= 2 ? std::nullopt : pick(step, *session, *p.latest);
    }
    // The page bound matters here because paint_frame indexes the pages without checking.
    if (selected && selected->page == step.page && step.page < in.pages.size())
        paint_frame(step, *selected);
}

}  // namespace ts::ui
