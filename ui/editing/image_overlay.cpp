/*
 * Draws the outlines, selection, crop frame and menu for the images on a tab's visible pages, and
 * turns presses, keys and menu choices into an edit or an action. Once a frame image_overlay
 * refreshes the cached image lists, runs image_context_menu for each visible page and then the
 * pop-up menu, and they share one ImageOverlayOutput. The tab's ImageSelection carries the gesture
 * from frame to frame through its mode and drag. Drags are measured in screen coordinates, while
 * the crop and the edits are in page coordinates. Before an edit is queued or an action returned,
 * image_selection_current checks that the image still lies where it was selected.
 */
#include "ui/editing/image_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The fourth number is opacity out of 255: 89 is about 35%, 179 about 70%, 10 about 4% and 32
// about 13%, so the page shows through.
constexpr ImU32 kOutline = IM_COL32(198, 40, 40, 89);
constexpr ImU32 kHoverFrame = IM_COL32(198, 40, 40, 179);
constexpr ImU32 kFaintFill = IM_COL32(198, 40, 40, 10);
constexpr ImU32 kCropDim = IM_COL32(0, 0, 0, 32);
constexpr float kOutlineWidth = 0.75f;
constexpr float kFrameWidth = 1.5f;
constexpr float kHandleSide = 8.0f;
constexpr float kButtonText = 12.5f;
constexpr float kButtonHeight = 22.0f;
constexpr float kButtonGap = 6.0f;
// The buttons need 6 of gap and 22 of height, 28 in all, so 30 below the crop leaves 2 to spare.
constexpr float kRoomBelow = 30.0f;
// Height 22 plus gap 6: buttons placed above the crop end 6 short of its top edge.
constexpr float kAbove = 28.0f;

// The negated comparisons make a NaN side count as empty, besides zero and negative ones.
bool empty(const ViewRect& r) { return !(r.width() > 0) || !(r.height() > 0); }

ViewRect shifted(const ViewRect& r, float dx, float dy) {
    return {r.min_x + dx, r.min_y + dy, r.max_x + dx, r.max_y + dy};
}

void frame(ImDrawList& draw, const ViewRect& r, ImU32 colour, float width) {
    stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, colour, 0, width,
                StrokeKind::Middle);
}

void handle(ImDrawList& draw, ViewPoint at) {
    const float h = kHandleSide / 2;
    fill_rect(&draw, {at.x - h, at.y - h}, {at.x + h, at.y + h}, IM_COL32_WHITE, 0);
    // Stroked inside the square, so the handle keeps its side of 8.
    stroke_rect(&draw, {at.x - h, at.y - h}, {at.x + h, at.y + h}, kSelectionRed, 0, 1.0f,
                StrokeKind::Inside);
}

// The order matters: the corner opposite to i is 3 - i, which selected_overlay uses to find the
// fixed corner of a resize.
std::array<ViewPoint, 4> corners(const ViewRect& r) {
    return {ViewPoint{r.min_x, r.min_y}, ViewPoint{r.max_x, r.min_y}, ViewPoint{r.min_x, r.max_y},
            ViewPoint{r.max_x, r.max_y}};
}

// Handles 0–3 the corners (top left, top right, bottom left, bottom right),
// 4–7 the middles of the top, right, bottom and left edges.
std::array<ViewPoint, 8> crop_handles(const ViewRect& r) {
    const ViewPoint c = r.centre();
    return {ViewPoint{r.min_x, r.min_y}, ViewPoint{r.max_x, r.min_y}, ViewPoint{r.min_x, r.max_y},
            ViewPoint{r.max_x, r.max_y}, ViewPoint{c.x, r.min_y},     ViewPoint{r.max_x, c.y},
            ViewPoint{c.x, r.max_y},     ViewPoint{r.min_x, c.y}};
}

// The reach is a square around the handle, measured per axis, not a circle.
bool near(ViewPoint a, ViewPoint b) {
    return std::abs(a.x - b.x) <= kImageHandleReach && std::abs(a.y - b.y) <= kImageHandleReach;
}

void draw_selection(ImDrawList& draw, const ViewRect& r) {
    fill_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kFaintFill, 0);
    frame(draw, r, kSelectionRed, kFrameWidth);
    for (const ViewPoint c : corners(r)) handle(draw, c);
}

// The part of the page texture under `from` drawn onto `to`: both are
// taken back to fractions of the unturned page, so the view's rotation is
// honoured on both sides.
void draw_moved_texture(ImDrawList& draw, ImTextureID texture, const PageGeometry& geometry,
                        const ViewRect& from, const ViewRect& to) {
    // Without a texture for the page the drag still works; just the moving picture is left out.
    if (!texture) return;
    const auto fractions = [&](const ViewRect& r) {
        const ViewPoint a = screen_to_page_units(geometry, {r.min_x, r.min_y});
        const ViewPoint b = screen_to_page_units(geometry, {r.max_x, r.max_y});
        const float w = geometry.size.width, h = geometry.size.height;
        // In a turned view the top left of the screen rectangle can land on another corner of the
        // page, so smallest and largest are sorted again after the conversion.
        return std::array<float, 4>{std::min(a.x, b.x) / w, std::min(a.y, b.y) / h,
                                    std::max(a.x, b.x) / w, std::max(a.y, b.y) / h};
    };
    const auto uv = fractions(from);
    const auto at = fractions(to);
    const auto p = page_texture_corners(geometry, at[0], at[1], at[2], at[3]);
    // The texture corners run (min, min), (max, min), (max, max), (min, max). The four points of p
    // have to follow the same order, or the picture comes out twisted.
    draw.AddImageQuad(texture, {p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y},
                      {p[3].x, p[3].y}, {uv[0], uv[1]}, {uv[2], uv[1]}, {uv[2], uv[3]},
                      {uv[0], uv[3]});
}

// Reads page and image from the selection, so it works after the mode was set to NothingSelected,
// but not after the record was reset.
engine::DocumentEdit image_edit(engine::edits::ImageOp op, const ImageSelection& selection) {
    return engine::edits::ImageOperation{std::move(op), selection.page, selection.image};
}

// The false turns key repeat off: holding Delete counts as one press.
bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

cos::Rect crop_rect(const ImageSelection& s) {
    return {s.crop_x0, s.crop_y0, s.crop_x1, s.crop_y1};
}

void set_crop(ImageSelection& s, const cos::Rect& r) {
    s.crop_x0 = r.x0;
    s.crop_y0 = r.y0;
    s.crop_x1 = r.x1;
    s.crop_y1 = r.y1;
}

// The drag of a move or a corner: where the visible and the full rectangle
// are now.
void follow_drag(ImageSelection& s, ViewPoint pointer) {
    // Measured from the press and not from the last frame, so rounding doesn't add up over a long
    // drag.
    const float dx = pointer.x - s.drag_start.x, dy = pointer.y - s.drag_start.y;
    const ViewRect& start = s.start_rect;
    if (s.drag == ImageDragKind::Move) {
        s.dragged = shifted(start, dx, dy);
    } else {
        // At least 1, so that a flat or very thin image doesn't divide by zero.
        const float w = std::max(start.width(), 1.0f), h = std::max(start.height(), 1.0f);
        // The anchor is the corner that stays. With it on the left, moving right enlarges; with it
        // on the right, moving left does, hence the sign.
        const float sign_x = s.anchor.x <= start.centre().x ? 1.0f : -1.0f;
        const float sign_y = s.anchor.y <= start.centre().y ? 1.0f : -1.0f;
        const float rx = dx / w * sign_x, ry = dy / h * sign_y;
        // One scale for both sides keeps the proportions, and the larger relative change decides
        // it. A 200 × 100 image pulled at its bottom right corner by (50, 10) has changes of 0.25
        // and 0.1, so it becomes 250 × 125.
        const float change = std::abs(rx) >= std::abs(ry) ? rx : ry;
        // The floor of 5% keeps the image from vanishing or turning over when the pointer passes
        // the anchor.
        const float scale = std::max(0.05f, 1.0f + change);
        const float nw = start.width() * scale, nh = start.height() * scale;
        const float x0 = sign_x > 0 ? s.anchor.x : s.anchor.x - nw;
        const float y0 = sign_y > 0 ? s.anchor.y : s.anchor.y - nh;
        s.dragged = {x0, y0, x0 + nw, y0 + nh};
    }
    // The full rectangle follows the visible one with the same scale and its offset from it.
    // Visible from 50 to 150 and full from 30 to 180, dragged to 60 to 260: the scale is 2, so
    // full runs from 60 - 20 × 2 = 20 to 60 + 130 × 2 = 320.
    const float sx = start.width() <= 0.001f ? 1.0f : s.dragged.width() / start.width();
    const float sy = start.height() <= 0.001f ? 1.0f : s.dragged.height() / start.height();
    const ViewRect& f = s.start_full;
    s.dragged_full = {s.dragged.min_x + (f.min_x - start.min_x) * sx,
                      s.dragged.min_y + (f.min_y - start.min_y) * sy,
                      s.dragged.min_x + (f.max_x - start.min_x) * sx,
                      s.dragged.min_y + (f.max_y - start.min_y) * sy};
}

// The crop rectangle after a handle drag, kept inside the image and at
// least 6 on each side (or the image's own size when smaller).
ViewRect dragged_crop(const ImageSelection& s, ViewPoint pointer, const ViewRect& limit) {
    const float dx = pointer.x - s.handle_start.x, dy = pointer.y - s.handle_start.y;
    const ViewRect& a = s.crop_at_start;
    // An image narrower than the minimum uses its own width: one 4 wide has a minimum of 4, not 6.
    const float min_w = std::min(kMinImageCropSide, limit.width());
    const float min_h = std::min(kMinImageCropSide, limit.height());
    ViewRect r = a;
    if (s.handle == kCropMoveHandle) {
        // The shift itself is limited, so the crop keeps its size at the edge. A crop from 20 to
        // 60 in an image from 0 to 100 can move by -20 to 40.
        const float mx = std::clamp(dx, limit.min_x - a.min_x, limit.max_x - a.max_x);
        const float my = std::clamp(dy, limit.min_y - a.min_y, limit.max_y - a.max_y);
        return shifted(a, mx, my);
    }
    // The numbers are those of crop_handles. A corner sets two of the four flags and an edge
    // middle sets one.
    const bool left = s.handle == 0 || s.handle == 2 || s.handle == 7;
    const bool right = s.handle == 1 || s.handle == 3 || s.handle == 5;
    const bool top = s.handle == 0 || s.handle == 1 || s.handle == 4;
    const bool bottom = s.handle == 2 || s.handle == 3 || s.handle == 6;
    // An edge stops at the image's side and short of the opposite edge, so the two can't cross.
    // With the crop from 20 to 60, pulling the left edge by 50 would give 70 and is held at 54.
    if (left) r.min_x = std::clamp(a.min_x + dx, limit.min_x, a.max_x - min_w);
    if (right) r.max_x = std::clamp(a.max_x + dx, a.min_x + min_w, limit.max_x);
    if (top) r.min_y = std::clamp(a.min_y + dy, limit.min_y, a.max_y - min_h);
    if (bottom) r.max_y = std::clamp(a.max_y + dy, a.min_y + min_h, limit.max_y);
    return r;
}

// Opposite handles share a shape. An index outside 0 to 7 gets the move shape.
PointerShape crop_cursor(int handle_index) {
    switch (handle_index) {
        case 0:
        case 3:
            return PointerShape::ResizeNwSe;
        case 1:
        case 2:
            return PointerShape::ResizeNeSw;
        case 4:
        case 6:
            return PointerShape::ResizeVertical;
        case 5:
        case 7:
            return PointerShape::ResizeHorizontal;
        default:
            return PointerShape::Move;
    }
}

struct CropButtons {
    ViewRect done;
    ViewRect cancel;
};

float button_width(std::string_view label) {
    ImFont* font = ImGui::GetFont();
    // The huge maximum width and the wrap width of 0 measure the label as one unbroken line.
    const ImVec2 size =
        font->CalcTextSizeA(kButtonText, 1e9f, 0, label.data(), label.data() + label.size());
    // Leaves 10 on either side of the label, which draw_button centres.
    return size.x + 20.0f;
}

CropButtons crop_buttons(const ViewRect& crop, const ViewRect& view) {
    const float done_w = button_width(tr("Done"));
    const float cancel_w = button_width(tr("Cancel"));
    // With the view ending at 800, a crop ending at 760 has 40 below and gets its buttons at 766.
    // One ending at 780 has 20, less than 30, so they go above its top edge.
    const float y =
        view.max_y - crop.max_y < kRoomBelow ? crop.min_y - kAbove : crop.max_y + kButtonGap;
    const ViewRect done{crop.max_x - done_w, y, crop.max_x, y + kButtonHeight};
    const ViewRect cancel{done.min_x - kButtonGap - cancel_w, y, done.min_x - kButtonGap,
                          y + kButtonHeight};
    return {done, cancel};
}

void draw_button(ImDrawList& draw, const ViewRect& r, std::string_view label, bool primary) {
    fill_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y},
              primary ? kSelectionRed : IM_COL32(255, 255, 255, 240), 4.0f);
    stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kSelectionRed, 4.0f, 1.0f,
                StrokeKind::Inside);
    ImFont* font = ImGui::GetFont();
    const ImVec2 size =
        font->CalcTextSizeA(kButtonText, 1e9f, 0, label.data(), label.data() + label.size());
    // The label is a string_view without a promised terminator, so its end is passed along.
    draw.AddText(font, kButtonText,
                 {r.min_x + (r.width() - size.x) / 2, r.min_y + (r.height() - size.y) / 2},
                 primary ? IM_COL32_WHITE : kSelectionRed, label.data(),
                 label.data() + label.size());
}

// The image's rectangle that cropping starts from and compares with.
cos::Rect crop_start(const edit::ImagePlacement& image) {
    // An image without a visible box starts from its full bounds.
    return image.visible_box.value_or(image.bounds);
}

// Rectangles that differ by at most 0.01 in every coordinate: a handle
// dragged back to where it was is no change.
bool same_rect(const cos::Rect& a, const cos::Rect& b) {
    return std::abs(a.x0 - b.x0) <= 0.01 && std::abs(a.y0 - b.y0) <= 0.01 &&
           std::abs(a.x1 - b.x1) <= 0.01 && std::abs(a.y1 - b.y1) <= 0.01;
}

void finish_crop(ImageSelection& s, const edit::ImagePlacement& image, ImageOverlayOutput& out) {
    // An unchanged crop ends the mode without an edit, so Done or Enter alone doesn't alter the
    // document.
    if (!same_rect(crop_rect(s), crop_start(image)))
        out.edit = image_edit(engine::edits::ImageCrop{crop_rect(s)}, s);
    s.mode = ImageMode::Selected;
}

// Whether this frame's primary press was the crop's own: on a handle,
// inside the crop rectangle or on a button.
bool crop_overlay(ImDrawList& draw, const ImageOverlayPage& page, ImageSelection& s,
                  const edit::ImagePlacement& image, bool may_react, ImageOverlayOutput& out) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiIO& io = ImGui::GetIO();
    const ViewPoint pointer{io.MousePos.x, io.MousePos.y};
    const PageInfo& info = page.pages[page.page];
    // The limit is the whole image and not its visible part, so an earlier crop can be widened
    // again.
    const ViewRect limit = image_screen_rect(page.geometry, info, image.bounds);
    // Comes before the drawing, so the frame shows this frame's pointer. It doesn't ask may_react:
    // a handle drag goes on when the pointer leaves the pages.
    if (s.mode == ImageMode::DraggingCropHandle) {
        if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            const ViewRect r = dragged_crop(s, pointer, limit);
            set_crop(s, screen_to_page_rect(page.geometry, page.pages, page.page, r).first);
        } else {
            // Releasing a handle keeps the crop as a proposal. The edit is made by finish_crop, on
            // Done or Enter.
            s.mode = ImageMode::Cropping;
        }
    }
    const ViewRect crop = image_screen_rect(page.geometry, info, crop_rect(s)).clipped_to(limit);
    // Dim what the crop leaves out.
    fill_rect(&draw, {limit.min_x, limit.min_y}, {limit.max_x, crop.min_y}, kCropDim, 0);
    fill_rect(&draw, {limit.min_x, crop.max_y}, {limit.max_x, limit.max_y}, kCropDim, 0);
    // The side strips span just the crop's height, since the strips above and below already cover
    // the corners, which would otherwise be dimmed twice.
    fill_rect(&draw, {limit.min_x, crop.min_y}, {crop.min_x, crop.max_y}, kCropDim, 0);
    fill_rect(&draw, {crop.max_x, crop.min_y}, {limit.max_x, crop.max_y}, kCropDim, 0);
    frame(draw, crop, kSelectionRed, kFrameWidth);
    const auto handles = crop_handles(crop);
    for (const ViewPoint h : handles) handle(draw, h);
    const CropButtons buttons = crop_buttons(crop, page.view_rect);
    draw_button(draw, buttons.cancel, tr("Cancel"), false);
    draw_button(draw, buttons.done, tr("Done"), true);
    const bool typing = io.WantTextInput;
    if (s.mode == ImageMode::DraggingCropHandle) {
        set_pointer_shape(context, crop_cursor(s.handle));
        return false;
    }
    // From here on it is input; the drawing above happens even when the overlay may not react.
    if (!may_react) return false;
    std::optional<int> under;
    // Corners come before edge middles in the list, so a corner wins where the handles of a small
    // crop overlap.
    for (int i = 0; i < 8 && !under; ++i)
        if (near(pointer, handles[std::size_t(i)])) under = i;
    if (!under && crop.contains(pointer)) under = kCropMoveHandle;
    const bool on_done = buttons.done.contains(pointer);
    const bool on_cancel = buttons.cancel.contains(pointer);
    if (on_done || on_cancel)
        set_pointer_shape(context, PointerShape::PointingHand);
    else if (under)
        set_pointer_shape(context, crop_cursor(*under));
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        // The buttons are asked first: a press where a button and a handle overlap belongs to the
        // button.
        if (on_done) {
            finish_crop(s, image, out);
        } else if (on_cancel) {
            s.mode = ImageMode::Selected;
        } else if (under) {
            s.mode = ImageMode::DraggingCropHandle;
            s.handle = *under;
            s.handle_start = pointer;
            // Kept in screen coordinates, as dragged_crop works from this rectangle and
            // handle_start in later frames.
            s.crop_at_start = crop;
        }
        return on_done || on_cancel || under;
    }
    // Enter is left alone while text is typed or keyboard focus is shown; Escape is held back by
    // typing alone.
    if (!typing && !keyboard_focus_shown() && key_pressed(ImGuiKey_Enter)) {
        finish_crop(s, image, out);
    } else if (!typing && key_pressed(ImGuiKey_Escape)) {
        // The crop values may stay behind, because Crop Image in the menu sets them anew.
        s.mode = ImageMode::Selected;
    }
    return false;
}

// `on_top`: the pointer's topmost image is the selected one, so a press
// there moves it (and not an image drawn over it).
bool selected_overlay(ImDrawList& draw, const ImageOverlayPage& page, ImageSelection& s,
                      const ViewRect& shown, bool on_top, bool may_react, ImageOverlayOutput& out) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiIO& io = ImGui::GetIO();
    const ViewPoint pointer{io.MousePos.x, io.MousePos.y};
    const edit::ImagePlacement& image = page.images[s.image];
    const PageInfo& info = page.pages[page.page];
    const auto cs = corners(shown);
    if (s.drag == ImageDragKind::None) {
        draw_selection(draw, shown);
        if (!may_react) return false;
        std::optional<std::size_t> corner;
        // Handles reach beyond the image and are tested without on_top, so a corner can be gripped
        // even where another image covers it.
        for (std::size_t i = 0; i < 4 && !corner; ++i)
            if (near(pointer, cs[i])) corner = i;
        if (corner)
            set_pointer_shape(context, *corner == 0 || *corner == 3 ? PointerShape::ResizeNwSe
                                                                    : PointerShape::ResizeNeSw);
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            if (corner) {
                s.drag = ImageDragKind::Resize;
                // The opposite corner stays in place: gripping 1, the top right, anchors 2, the
                // bottom left.
                s.anchor = cs[3 - *corner];
            } else if (on_top) {
                s.drag = ImageDragKind::Move;
            }
            if (s.drag != ImageDragKind::None) {
                s.drag_start = pointer;
                s.start_rect = shown;
                // For a cropped image this is larger than the visible rectangle. The edit needs
                // the full one, while the frame follows the visible one.
                s.start_full = image_screen_rect(page.geometry, info, image.bounds);
                // Starts out equal to start_rect; the release compares the two to tell whether
                // there is anything to write.
                s.dragged = shown;
                s.dragged_full = s.start_full;
                return true;
            }
        }
        if (!io.WantTextInput &&
            (key_pressed(ImGuiKey_Delete) || key_pressed(ImGuiKey_Backspace))) {
            // Just the mode changes. Page, image and bounds stay in the record, as image_edit and
            // then image_selection_current still read them.
            s.mode = ImageMode::NothingSelected;
            out.edit = image_edit(engine::edits::ImageDelete{}, s);
        }
        return corner.has_value();
    }
    // may_react isn't asked during a drag, so one that has begun continues outside the pages until
    // the button is released.
    const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    // In the frame of the release the last rectangle followed stays, and that is what gets
    // written.
    if (down) follow_drag(s, pointer);
    const ViewRect page_rect = page.geometry.rect;
    // The clipping is for drawing. The edit below takes dragged_full, so an image may be moved
    // partly off the page.
    const ViewRect clipped = s.dragged.clipped_to(page_rect);
    if (s.dragged != s.start_rect && !empty(clipped)) {
        draw.PushClipRect({page_rect.min_x, page_rect.min_y}, {page_rect.max_x, page_rect.max_y},
                          true);
        draw_moved_texture(draw, page.texture, page.geometry, s.start_rect, s.dragged);
        draw.PopClipRect();
        draw_selection(draw, clipped);
    }
    if (s.drag == ImageDragKind::Move) {
        set_pointer_shape(context, PointerShape::Move);
    } else {
        // The product is positive when the pointer is below right or above left of the anchor: 30
        // × 20 gives the NwSe shape, 30 × -20 the NeSw one.
        const bool same_sign = (pointer.x - s.anchor.x) * (pointer.y - s.anchor.y) >= 0;
        set_pointer_shape(context, same_sign ? PointerShape::ResizeNwSe : PointerShape::ResizeNeSw);
    }
    // One edit for the whole drag, made at the release. A resize is written as an ImageMove too,
    // since the target rectangle carries the size.
    if (!down) {
        if (s.dragged != s.start_rect)
            out.edit =
                image_edit(engine::edits::ImageMove{screen_to_page_rect(page.geometry, page.pages,
                                                                        page.page, s.dragged_full)
                                                        .first},
                           s);
        s.drag = ImageDragKind::None;
    }
    return true;
}

void select(ImageSelection& s, std::uint64_t page, std::uint64_t image,
            const edit::ImagePlacement& placement) {
    // A fresh record drops a crop, a drag or a pending refresh that belonged to the image selected
    // before.
    s = ImageSelection{};
    s.mode = ImageMode::Selected;
    s.page = page;
    s.image = image;
    // image_selection_current later compares these bounds with the engine's, to notice that the
    // index no longer means this image.
    s.bounds_at_selection = placement.bounds;
}

}  // namespace

std::pair<cos::Rect, std::uint16_t> screen_to_page_rect(const PageGeometry& geometry,
                                                        std::span<const PageInfo> pages,
                                                        std::uint64_t page, const ViewRect& rect) {
    // Two opposite corners are enough in a turned view as well. The page must be inside `pages`,
    // which isn't checked here.
    const PdfPoint a = screen_to_page_point(geometry, pages, page, {rect.min_x, rect.min_y});
    const PdfPoint b = screen_to_page_point(geometry, pages, page, {rect.max_x, rect.max_y});
    const auto r = pdf_rect(a, b);
    return {{r[0], r[1], r[2], r[3]}, pages[page].rotation};
}

ViewRect image_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                           const cos::Rect& rect) {
    // The result is in screen coordinates, which the overlays compare with the pointer and draw
    // from. The coordinates are narrowed to float on the way.
    return to_page_fraction(geometry, page,
                            {float(rect.x0), float(rect.y0), float(rect.x1), float(rect.y1)});
}

bool image_hit_test(const PageGeometry& geometry, std::span<const PageInfo> pages,
                    std::uint64_t page, const edit::ImagePlacement& image, ViewPoint point) {
    if (page >= pages.size()) return false;
    // The question is asked in page space against the placement; image_context_menu first tests
    // the visible rectangle on the screen and then calls this.
    const PdfPoint at = screen_to_page_point(geometry, pages, page, point);
    return edit::image_contains_point(image, {at.x, at.y});
}

bool image_context_menu(ImDrawList& draw, const ImageOverlayPage& page, ImageSelection& selection,
                        bool may_react, ImageOverlayOutput& out) {
    if (page.page >= page.pages.size()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const ViewPoint pointer{io.MousePos.x, io.MousePos.y};
    const PageInfo& info = page.pages[page.page];
    const std::span<const edit::ImagePlacement> images = page.images;
    // One entry per image, so the indexes match those of `images`. An image without a visible box
    // stays empty here and is neither outlined, hovered nor shown as selected.
    std::vector<std::optional<ViewRect>> shown(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i].visible_box)
            shown[i] = image_screen_rect(page.geometry, info, *images[i].visible_box);

    const bool here = selection.mode != ImageMode::NothingSelected && selection.page == page.page &&
                      selection.image < images.size() && shown[selection.image];
    // The selection's index, when it is an image shown on this page.
    const std::size_t selected_index = here ? selection.image : images.size();
    // images.size() stands for no selection, an index that the outline loop never reaches.
    const std::optional<std::size_t> selected =
        selected_index < images.size() ? std::make_optional(selected_index) : std::nullopt;
    // Taken before the overlays run, so it still holds in the frame that ends a drag, and that
    // frame can't select another image.
    const bool dragging = here && (selection.drag != ImageDragKind::None ||
                                   selection.mode == ImageMode::DraggingCropHandle);

    std::optional<std::size_t> hovered;
    if (may_react && !dragging && ImGui::IsMousePosValid() &&
        page.geometry.rect.contains(pointer)) {
        // Searched from the end because later images are drawn over earlier ones: the first hit is
        // the topmost. The test before the decrement keeps the unsigned index from wrapping at 0.
        for (std::size_t i = images.size(); i-- > 0;) {
            if (shown[i] && shown[i]->contains(pointer) &&
                image_hit_test(page.geometry, page.pages, page.page, images[i], pointer)) {
                hovered = i;
                break;
            }
        }
    }

    // Beyond the limit just the hovered and the selected image get an outline.
    const bool outline_all = images.size() <= kMaxOutlinedImages;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!shown[i] || empty(*shown[i])) continue;
        if (outline_all || (hovered && *hovered == i) || i == selected_index)
            frame(draw, *shown[i], kOutline, kOutlineWidth);
    }
    if (hovered && hovered != selected) frame(draw, *shown[*hovered], kHoverFrame, kFrameWidth);

    bool took = hovered.has_value();
    // A primary press that started a drag or hit the crop's handles,
    // rectangle or buttons: it selects nothing.
    bool press_taken = false;
    if (selected) {
        if (selection.mode == ImageMode::Selected) {
            took |= selected_overlay(draw, page, selection, *shown[*selected], hovered == selected,
                                     may_react, out);
            // `took` wouldn't do here, as mere hovering sets it too. A drag together with a click
            // in this frame means that selected_overlay has just begun it.
            press_taken = selection.drag != ImageDragKind::None &&
                          ImGui::IsMouseClicked(ImGuiMouseButton_Left);
        } else {
            took = true;
            press_taken = crop_overlay(draw, page, selection, images[*selected], may_react, out);
        }
    }
    // Any other click on an image selects it, ending a crop in progress
    // without an edit.
    if (may_react && hovered && !press_taken && !dragging) {
        // The right button selects first, so the menu that opens acts on the image under the
        // pointer.
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
            select(selection, page.page, *hovered, images[*hovered]);
            out.open_menu = true;
        } else if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            select(selection, page.page, *hovered, images[*hovered]);
        }
    }
    return took;
}

bool image_is_cropped(const edit::ImagePlacement& image) {
    // A visible box equal to the bounds within the tolerance of same_rect doesn't count as a crop.
    return image.visible_box && !same_rect(*image.visible_box, image.bounds);
}

void image_menu_body(std::uint64_t page, std::uint64_t image,
                     std::span<const edit::ImagePlacement> images, ImageSelection& selection,
                     ImageOverlayOutput& out) {
    using namespace engine::edits;
    // Null when the index lies outside the list; Crop Image and Remove Crop then do nothing.
    const edit::ImagePlacement* placement = image < images.size() ? &images[image] : nullptr;
    const bool form = placement && placement->is_form;
    const auto edit = [&](ImageOp op) { out.edit = ImageOperation{std::move(op), page, image}; };
    const auto act = [&](ImageMenuActionKind kind) {
        out.action = ImageMenuAction{kind, page, image};
    };
    if (ImGui::MenuItem("Ask local AI")) out.ask_local_ai = true;
    ImGui::Separator();
    if (ImGui::MenuItem(imgui_label(tr("Rotate Clockwise")).c_str())) edit(ImageRotate{1});
    // The number counts clockwise quarter turns, and three of them make one counterclockwise.
    if (ImGui::MenuItem(imgui_label(tr("Rotate Counterclockwise")).c_str())) edit(ImageRotate{3});
    if (ImGui::MenuItem(imgui_label(tr("Flip Horizontal")).c_str())) edit(ImageFlip{false});
    if (ImGui::MenuItem(imgui_label(tr("Flip Vertical")).c_str())) edit(ImageFlip{true});
    if (ImGui::MenuItem(imgui_label(tr("Crop Image")).c_str()) && placement &&
        selection.mode != ImageMode::NothingSelected) {
        // Choosing this makes no edit yet: it sets the mode and the starting rectangle, and
        // crop_overlay takes over from the next frame.
        selection.mode = ImageMode::Cropping;
        selection.drag = ImageDragKind::None;
        set_crop(selection, crop_start(*placement));
    }
    const bool cropped = placement && image_is_cropped(*placement);
    // A disabled item never reports a click, so `placement` isn't null when it is read below.
    // Removing a crop is a crop to the full bounds.
    if (ImGui::MenuItem(imgui_label(tr("Remove Crop")).c_str(), nullptr, false, cropped))
        edit(ImageCrop{placement->bounds});
    if (ImGui::MenuItem(imgui_label(tr("Replace Image…")).c_str(), nullptr, false, !form))
        act(ImageMenuActionKind::Replace);
    if (ImGui::MenuItem(imgui_label(tr("Save Image As…")).c_str(), nullptr, false, !form))
        act(ImageMenuActionKind::SaveAs);
    if (ImGui::MenuItem(imgui_label(tr("Cut Image")).c_str())) act(ImageMenuActionKind::Cut);
    if (ImGui::MenuItem(imgui_label(tr("Copy Image")).c_str())) act(ImageMenuActionKind::Copy);
    if (ImGui::MenuItem(imgui_label(tr("Copy Image in Original Format")).c_str()))
        act(ImageMenuActionKind::CopyOriginal);
    ImGui::Separator();
    if (ImGui::MenuItem(imgui_label(tr("Redact Image")).c_str())) act(ImageMenuActionKind::Redact);
    if (ImGui::MenuItem(imgui_label(tr("Create Link…")).c_str()))
        act(ImageMenuActionKind::CreateLink);
    if (ImGui::MenuItem(imgui_label(tr("Recognize Text…")).c_str()))
        act(ImageMenuActionKind::RecognizeText);
    ImGui::Separator();
    if (ImGui::MenuItem(imgui_label(tr("Delete")).c_str())) {
        selection.mode = ImageMode::NothingSelected;
        edit(ImageDelete{});
    }
}

ImTextureID page_texture(const DocumentTab& tab, std::uint64_t page) {
    const auto image = tab.caches.page_images.find(page);
    return image == tab.caches.page_images.end() ? nullptr : image->second.texture;
}

bool image_selection_current(const Documents& documents, NoticeState& notice, DocumentTab& tab) {
    const engine::Session* session = session_of(documents, tab.document_id);
    const ImageSelection& s = tool_record<EditingTabRecord>(tab).image_selection;
    // Without a session there are no bounds, which counts as a changed page.
    const std::optional<cos::Rect> bounds =
        session ? page_image_bounds(*session, s.page, s.image) : std::nullopt;
    if (bounds && *bounds == s.bounds_at_selection) return true;
    // An index can point to another image once the page has changed, so the selection is dropped
    // instead of letting the edit hit the wrong one.
    tool_record<EditingTabRecord>(tab).image_selection = ImageSelection{};
    set_status_message(notice, kPageChanged, {});
    return false;
}

void queue_image_edit(DocumentTab& tab, const engine::Session& session, engine::DocumentEdit edit) {
    // Points into `edit`, so it has to be used before the move at the end.
    const auto* operation = std::get_if<engine::edits::ImageOperation>(&edit.kind);
    // Remembers the count before the edit, so image_overlay can take over the new bounds once it
    // is applied. A deleted image has none to take over.
    if (operation && !std::holds_alternative<engine::edits::ImageDelete>(operation->operation))
        tool_record<EditingTabRecord>(tab).image_selection.refresh_after = session.edit_count;
    tab.pending_edit = std::move(edit);
}

std::optional<ImageMenuAction> image_overlay(Documents& documents, const Workspace& workspace,
                                             Requests& requests, NoticeState& notice,
                                             std::size_t tab_index) {
    if (tab_index >= documents.tabs.size()) return std::nullopt;
    DocumentTab& tab = documents.tabs[tab_index];
    const engine::Session* session = session_of(documents, tab.document_id);
    ImageSelection& s = tool_record<EditingTabRecord>(tab).image_selection;
    if (!session || !session->document || workspace.page_tool != PageTool::EditText) {
        // Leaving the tool ends a drag without an edit. The selection and a crop under way are
        // kept for when the tool returns.
        s.drag = ImageDragKind::None;
        if (s.mode == ImageMode::DraggingCropHandle) s.mode = ImageMode::Cropping;
        return std::nullopt;
    }
    PageImageLists& lists = tool_record<EditingTabRecord>(tab).image_lists;
    // Lists are kept for one document at one edit count, since image indexes and places may differ
    // after an edit.
    if (lists.document != tab.document_id || lists.edit_count != session->edit_count)
        lists = PageImageLists{tab.document_id, session->edit_count, {}};
    // This selection's own edit applied: the image lies at its new place.
    if (s.refresh_after) {
        // Exactly one more means that the queued edit alone was applied: queued at 7, taken over
        // at 8. At 7 it is still waiting, and at 9 other edits came as well, so the old bounds
        // stay and the check before the next edit decides.
        if (session->edit_count == *s.refresh_after + 1) {
            if (auto bounds = page_image_bounds(*session, s.page, s.image))
                s.bounds_at_selection = *bounds;
            s.refresh_after.reset();
        } else if (session->edit_count > *s.refresh_after + 1) {
            s.refresh_after.reset();
        }
    }
    const ViewRect& view = tab.view.visible_rect;
    // The page area read this frame's pointer from inside its own window:
    // over the pages, with no window or pop-up in between.
    const bool over_view =
        tab.page_tools.facts_frame == ImGui::GetFrameCount() && tab.page_tools.facts.over_area;
    // Several objects selected together: a press belongs to that selection.
    const bool may_react = tab.takes_input && !requests.dialog && over_view &&
                           !tool_record<EditingTabRecord>(tab).object_selection.selection_active;

    // A child over the page view, drawn above the page area's own child
    // window; it takes no input, so the pointer still reaches the pages.
    const ImVec2 kept_cursor = ImGui::GetCursorPos();
    ImGui::SetCursorScreenPos({view.min_x, view.min_y});
    ImGui::BeginChild(
        "image-overlay", {std::max(view.width(), 1.0f), std::max(view.height(), 1.0f)}, false,
        ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
            ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoSavedSettings);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    ImageOverlayOutput out;
    for (const PageScreenRect& shown : tab.view.page_screen_rects) {
        if (shown.page >= tab.pages.size()) continue;
        const PageInfo& info = tab.pages[shown.page];
        // A page's images are asked from the engine when it first comes into view after an edit,
        // not in each frame.
        auto listed = lists.pages.find(shown.page);
        if (listed == lists.pages.end())
            listed =
                lists.pages.emplace(shown.page, engine::page_images(*session, shown.page)).first;
        const ImageOverlayPage page{{shown.rect,
                                     {usable_side(info.width), usable_side(info.height)},
                                     tab.view.view_rotation},
                                    tab.pages,
                                    shown.page,
                                    listed->second,
                                    page_texture(tab, shown.page),
                                    view};
        // The pages share the selection and the output; a page that doesn't hold the selection
        // still draws its outlines and hover.
        image_context_menu(draw, page, s, may_react, out);
    }
    ImGui::EndChild();
    // Puts the layout position back, so the caller's next widget isn't moved by the overlay.
    ImGui::SetCursorPos(kept_cursor);

    const std::string menu_id(kImageMenuId);
    // Opened after EndChild, because ImGui derives a pop-up's id from the current window: opening
    // inside the child would not match BeginPopup here.
    if (out.open_menu) ImGui::OpenPopup(menu_id.c_str());
    if (ImGui::BeginPopup(menu_id.c_str())) {
        const auto listed = lists.pages.find(s.page);
        // The pop-up can outlive the list or the selection it was opened for, and then shows no
        // items.
        if (listed != lists.pages.end() && s.mode != ImageMode::NothingSelected)
            image_menu_body(s.page, s.image, listed->second, s, out);
        ImGui::EndPopup();
    }
    // Comes before the early return, as this choice produces neither an edit nor an action.
    if (out.ask_local_ai) requests.assistant.image = tab.document_id;
    if (!out.edit && !out.action) return std::nullopt;
    if (!image_selection_current(documents, notice, tab)) return std::nullopt;
    if (out.edit) queue_image_edit(tab, *session, std::move(*out.edit));
    if (out.action && out.action->kind == ImageMenuActionKind::Cut)
        s.mode = ImageMode::NothingSelected;
    return out.action;
}

}  // namespace ts::ui
