/*
 * Paints editing previews over a page that is already on the screen. Both painters first check
 * that the tab's state belongs to this page and return without drawing if a part is missing, then
 * draw clipped to the visible part of the page. The edit preview is one full-page texture, while
 * moved content takes two layers: the page without the content, then a piece of the page's own
 * image at the new place.
 */
#include "ui/canvas/page_edit_previews.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/page_geometry.hpp"

namespace ts::ui {

namespace {

bool session_shows(const std::optional<EditSessionRef>& session, const EditPreview& preview,
                   EditPreview::Kind kind, std::uint64_t page) {
    return session && session->page == page && preview.kind == kind && preview.page == page &&
           preview.object == session->object;
}

// Draws through `draw` clipped to the page inside `clip`.
template <typename Paint>
void clipped_to_page(ImDrawList& draw, const ViewRect& clip, const ViewRect& page, Paint paint) {
    // The rectangle replaces the draw list's current clip instead of being intersected with it, so
    // both limits must be worked in here.
    const ImVec2 min{std::max(clip.min_x, page.min_x), std::max(clip.min_y, page.min_y)};
    const ImVec2 max{std::min(clip.max_x, page.max_x), std::min(clip.max_y, page.max_y)};
    if (min.x >= max.x || min.y >= max.y) return;
    draw.PushClipRect(min, max, false);
    paint();
    draw.PopClipRect();
}

// Flips the y axis on the way: on an unrotated 200 × 100 page at (10, 20), the PDF area (20,
// 30)-(60, 50) becomes (30, 70)-(70, 90).
ViewRect on_screen(const PageGeometry& geometry, const PageInfo& info,
                   const std::array<double, 4>& rect) {
    return to_page_fraction(geometry, info,
                            {float(rect[0]), float(rect[1]), float(rect[2]), float(rect[3])});
}

}  // namespace

void paint_edit_preview(ImDrawList& draw, const PageEditPreviews& previews, std::uint64_t page,
                        const PageGeometry& geometry, const ViewRect& clip) {
    const EditPreview& preview = previews.edit_preview;
    if (!preview.texture) return;
    if (!session_shows(previews.object_edit, preview, EditPreview::ObjectEdit, page) &&
        !session_shows(previews.text_run_edit, preview, EditPreview::TextRunEdit, page))
        return;
    clipped_to_page(draw, clip, geometry.rect,
                    [&] { paint_page_texture(draw, *preview.texture, geometry, 0, 0, 1, 1); });
}

void paint_moved_content(ImDrawList& draw, const PageEditPreviews& previews, std::uint64_t page,
                         const PageGeometry& geometry, const PageInfo& info, const ViewRect& clip,
                         ImTextureID page_texture, std::optional<ViewPoint> pointer) {
    const std::optional<MoveDrag>& drag = previews.move_drag;
    if (!drag || drag->page != page || !drag->lifted || !previews.move_background) return;
    const ViewRect source = on_screen(geometry, info, drag->source);
    // While dragging, the offset comes from the pointer alone, so the finite check below would not
    // catch a source without a place.
    if (std::isnan(source.min_x)) return;
    ViewPoint offset;
    if (previews.drag_press) {
        if (!pointer) return;
        offset = {pointer->x - previews.drag_press->x, pointer->y - previews.drag_press->y};
    } else {
        if (!drag->target) return;
        const ViewRect target = on_screen(geometry, info, *drag->target);
        // Only the top left corners are compared, so the content keeps its own size whatever the
        // target's.
        offset = {target.min_x - source.min_x, target.min_y - source.min_y};
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;

    // One point of the surrounding page goes along, so the cut edge does
    // not show a seam against the background.
    const ViewPoint corners[4] = {{source.min_x - 1, source.min_y - 1},
                                  {source.max_x + 1, source.min_y - 1},
                                  {source.max_x + 1, source.max_y + 1},
                                  {source.min_x - 1, source.max_y + 1}};
    ImVec2 at[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates come from the corner before the offset, so they name where the
        // content was lifted. Dividing by the page size gives fractions of the image: 19 units
        // across a page 200 wide is 0.095.
        const ViewPoint units = screen_to_page_units(geometry, corners[i]);
        uv[i] = {units.x / geometry.size.width, units.y / geometry.size.height};
        at[i] = {corners[i].x + offset.x, corners[i].y + offset.y};
    }
    clipped_to_page(draw, clip, geometry.rect, [&] {
        // The background goes first, to cover the content at its old place. The piece then needs a
        // quad with a coordinate for each corner, because a rotated view turns the image against
        // the screen.
        paint_page_texture(draw, *previews.move_background, geometry, 0, 0, 1, 1);
        draw.AddImageQuad(page_texture, at[0], at[1], at[2], at[3], uv[0], uv[1], uv[2], uv[3],
                          IM_COL32_WHITE);
    });
}

}  // namespace ts::ui
