/*
 * Paints the pages near the visible part of a scrolled area and reports which are on screen and
 * which images they need. One call applies the scroll correction, places a single invisible button
 * over the whole content and reads the pointer from it, then walks the page rows. Each page is
 * painted from the caches and its steps run on top. Later scrolling, the choice of current page
 * and the context menu wait until after that walk because they use what it gathered. Images are
 * never rendered here: wants go into the result, and until the caches hold them a notice or an
 * image of another scale stands in.
 */
#include "ui/canvas/page_painting.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "base/log.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_operations.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/page_tiles.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kSheet = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kFailedSheet = IM_COL32(251, 244, 244, 255);
constexpr Color32 kFailureIcon{200, 58, 58, 255};
constexpr ImU32 kFailureText = IM_COL32(106, 42, 42, 255);
constexpr float kNoticeSize = 12.0f;
constexpr float kFailureTextSize = 12.5f;
constexpr char kMenuId[] = "page-area-menu";
constexpr float kMenuPadding = 6.0f;

// Touching edges count as meeting, so a page ending exactly where the other rectangle begins is
// included.
bool meets(const ViewRect& a, const ViewRect& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

ViewRect moved(const ViewRect& r, ViewPoint by) {
    return {r.min_x + by.x, r.min_y + by.y, r.max_x + by.x, r.max_y + by.y};
}

// A rectangle of `size` at `min`, its sides swapped for a quarter-turned view.
ViewRect pixel_exact(ViewPoint min, float width, float height, std::uint16_t rotation) {
    // Width and height arrive for the unrotated page: 600 by 800 at a quarter turn covers 800 by
    // 600 on screen.
    if (quarter_turns(rotation) % 2 == 1) std::swap(width, height);
    return {min.x, min.y, min.x + width, min.y + height};
}

// The area's scroll moved by `delta` at once, kept inside the content; the
// delta applied.
ViewPoint scroll_now(ViewPoint delta, ViewSize content, ViewRect viewport) {
    // Writes the window's scroll directly, because ImGui's own scroll setters only take effect in
    // a later frame. The return value is what was really moved: from 90 with a limit of 100, a
    // delta of 30 yields 10.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Content smaller than the viewport gives a limit of 0, which also keeps the clamp's bounds in
    // order.
    const float limits[2] = {std::max(content.width - viewport.width(), 0.0f),
                             std::max(content.height - viewport.height(), 0.0f)};
    const float wanted[2] = {delta.x, delta.y};
    float applied[2];
    for (int axis = 0; axis < 2; ++axis) {
        const float from = window->Scroll[axis];
        const float to = std::clamp(from + wanted[axis], 0.0f, limits[axis]);
        window->Scroll[axis] = to;
        applied[axis] = to - from;
    }
    return {applied[0], applied[1]};
}

// Scroll the toolkit still means to apply to the area, taken out.
ViewPoint take_pending_scroll() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    float pending[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // FLT_MAX is ImGui's mark for no target on this axis. Writing it back below cancels the
        // request, so the caller alone decides whether the distance is applied; a target of 300 at
        // scroll 250 is returned as 50.
        if (window->ScrollTarget[axis] == FLT_MAX) continue;
        pending[axis] = window->ScrollTarget[axis] - window->Scroll[axis];
        window->ScrollTarget[axis] = FLT_MAX;
    }
    return {pending[0], pending[1]};
}

// Shared by the paint helpers during one paint_document_pages call. It holds references to that
// call's inputs and result, so it must not outlive it.
struct Frame {
    PagePaintInputs& in;
    ImDrawList& draw;
    ViewRect visible;  // screen
    ViewRect clip;     // the area's clip rectangle
    double now = 0;
    float pixels_per_point = 1;  // finite and positive
    PagePaintResult& result;
};

// Stands in for the page image. The icon is centred 26 points above the page's middle and the text
// runs down from the middle, wrapped 40 points narrower than the page but never below 80.
void paint_failure(Frame& f, const ViewRect& r, const std::string& error) {
    fill_rect(&f.draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kFailedSheet, 0);
    const ViewPoint c = r.centre();
    icon_image(ImRect(c.x - 14, c.y - 26 - 14, c.x + 14, c.y - 26 + 14), "triangle-alert", 26,
               kFailureIcon);
    const std::string text =
        fill_placeholders(tr("This page couldn't be displayed.\n{e}"), {{"e", error}});
    const FontRef font = font_for(ImGui::GetCurrentContext(), {kFailureTextSize});
    // Wrapping and painting must use the same face, or the measured lines would not fit the drawn
    // ones.
    ImFont* face = font.font ? font.font : ImGui::GetFont();
    const float wrap = std::max(r.width() - 40, 80.0f);
    const WrappedLines wrapped = wrap_text(text, wrap, face, kFailureTextSize);
    paint_wrapped_text(&f.draw, face, kFailureTextSize, {c.x - wrapped.size.x / 2, c.y},
                       kFailureText, text, wrapped);
}

// Has a side effect: asking for the notice starts the page's waiting clock in the caches if it is
// not running yet.
void paint_rendering_notice(Frame& f, std::uint64_t page, const ViewRect& r) {
    const std::string_view text = rendering_notice(f.in.caches, page, f.now);
    const FontId font{kNoticeSize};
    const ImVec2 size = text_size(font, text);
    const ViewPoint c = r.centre();
    draw_text(&f.draw, font, {c.x - size.x / 2, c.y - size.y / 2},
              to_imgui(f.in.placeholder_text_colour), text);
}

// Tiles of other scales first, the nearest scale last; then this scale's
// tiles of the visible part, each wanted and painted when held.
void paint_tiles(Frame& f, std::uint64_t page, const PageGeometry& geometry, float w, float h) {
    const PagePaintInputs& in = f.in;
    // Points at entries inside the tile cache, so nothing may be erased from it before the
    // painting loop below is done.
    std::vector<std::pair<double, const std::pair<const ImageKey, PageImage>*>> older;
    // The walk relies on keys being ordered by page first: it starts at the page's lowest key and
    // stops at the first key of another page.
    const auto first = in.caches.page_tiles.lower_bound(ImageKey{page, 0, ImageKind::WholePage});
    for (auto it = first; it != in.caches.page_tiles.end() && it->first.page == page; ++it) {
        if (it->first.scale_key == in.render_scale_key) continue;
        // The key stores the scale in steps of 1/65536, so 98304 means 1.5.
        const double scale = double(it->first.scale_key) / 65536.0;
        // The logarithm compares ratios: half and double the wanted scale both lie 0.693 away.
        older.push_back({std::abs(std::log(scale / double(in.render_scale))), &*it});
    }
    std::stable_sort(older.begin(), older.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, tile] : older) {
        const float scale = float(double(tile->first.scale_key) / 65536.0);
        // An old tile's place is a fraction of the page at the tile's own scale, which stretches
        // it over the same part of the page at today's size.
        const float ws = float(pixels_at(w, scale)), hs = float(pixels_at(h, scale));
        const ImageKey& key = tile->first;
        paint_page_texture(f.draw, tile->second.texture, geometry, float(key.x) / ws,
                           float(key.y) / hs, float(key.x + tile->second.width) / ws,
                           float(key.y + tile->second.height) / hs);
    }

    const std::uint32_t W = pixels_at(w, in.render_scale), H = pixels_at(h, in.render_scale);
    const std::uint32_t T = tile_side(in.render_scale, W, H, in.max_texture_side);
    const ViewRect shown = f.visible.clipped_to(geometry.rect);
    // In a rotated view the two screen corners can come out in swapped order in page units, hence
    // the min and max below.
    const ViewPoint a = screen_to_page_units(geometry, {shown.min_x, shown.min_y});
    const ViewPoint b = screen_to_page_units(geometry, {shown.max_x, shown.max_y});
    auto fraction = [](float units, float side) { return std::clamp(units / side, 0.0f, 1.0f); };
    const float fx0 = fraction(std::min(a.x, b.x), geometry.size.width);
    const float fx1 = fraction(std::max(a.x, b.x), geometry.size.width);
    const float fy0 = fraction(std::min(a.y, b.y), geometry.size.height);
    const float fy1 = fraction(std::max(a.y, b.y), geometry.size.height);
    // Rounds outwards so that partly visible pixels are covered: with W = 1000, fractions 0.2505
    // and 0.5001 give the range 250 to 501.
    const PixelRange range{std::uint32_t(double(W) * fx0), std::uint32_t(double(H) * fy0),
                           std::uint32_t(std::min(double(W), std::ceil(double(W) * fx1))),
                           std::uint32_t(std::min(double(H), std::ceil(double(H) * fy1)))};

    const float ppp = f.pixels_per_point;
    // The laid-out page can differ from the pixel grid by a fraction. This copy is sized from the
    // pixel counts, so tiles of the current scale map one texture pixel to one screen pixel.
    PageGeometry exact = geometry;
    exact.rect = pixel_exact({geometry.rect.min_x, geometry.rect.min_y}, float(W) / ppp,
                             float(H) / ppp, geometry.rotation);
    for (const TileSpot& t : visible_tiles(W, H, T, range)) {
        // Wanted even when already held, so the result lists the full set of tiles this frame
        // uses.
        f.result.image_wants.push_back({page, in.render_scale_key, in.render_scale, ImageKind::Tile,
                                        t.x, t.y, t.width, t.height});
        const auto held =
            in.caches.page_tiles.find({page, in.render_scale_key, ImageKind::Tile, t.x, t.y});
        // Whatever was painted before shows through the gap until the tile arrives.
        if (held == in.caches.page_tiles.end()) continue;
        paint_page_texture(f.draw, held->second.texture, exact, float(t.x) / float(W),
                           float(t.y) / float(H), float(t.x + t.width) / float(W),
                           float(t.y + t.height) / float(H));
    }
}

// The page image (and tiles), or the notice that it is coming.
void paint_page_image(Frame& f, std::uint64_t page, const PageGeometry& geometry, bool on_screen) {
    const PagePaintInputs& in = f.in;
    const float w = geometry.size.width, h = geometry.size.height;
    const auto held = in.caches.page_images.find(page);
    const PageImage* image = held == in.caches.page_images.end() ? nullptr : &held->second;
    // The plan decides whether a single image can serve this scale or whether tiles must add the
    // detail; the held image, possibly null, is part of that decision.
    const WholePagePlan plan =
        whole_page_plan(w, h, in.render_scale, in.render_scale_key, in.max_texture_side, image);
    f.result.image_wants.push_back({page, plan.key, plan.scale, ImageKind::WholePage, 0, 0, 0, 0});
    if (image) {
        // An image of another scale, or the base under tiles, is stretched over the laid-out
        // rectangle. Only an image of exactly the planned scale is drawn at its own pixel size.
        if (plan.tiled || image->scale_key != plan.key) {
            paint_page_texture(f.draw, image->texture, geometry, 0, 0, 1, 1);
        } else {
            PageGeometry exact = geometry;
            exact.rect = pixel_exact({geometry.rect.min_x, geometry.rect.min_y},
                                     float(image->width) / f.pixels_per_point,
                                     float(image->height) / f.pixels_per_point, geometry.rotation);
            paint_page_texture(f.draw, image->texture, exact, 0, 0, 1, 1);
            return;
        }
    } else {
        paint_rendering_notice(f, page, geometry.rect);
    }
    // A page only in the margin gets its whole-page image but no tiles, since it has no visible
    // part to cut them from.
    if (plan.tiled && on_screen) paint_tiles(f, page, geometry, w, h);
}

// The editors' previews over the page image.
void paint_previews(Frame& f, std::uint64_t page, const PageGeometry& geometry) {
    const PageEditPreviews& previews = f.in.area.previews;
    paint_edit_preview(f.draw, previews, page, geometry, f.clip);
    // The moved content is cut from the page's own image, so the drag preview needs that image to
    // be held.
    if (!f.in.item_tools_active || !previews.move_drag) return;
    const auto image = f.in.caches.page_images.find(page);
    if (image == f.in.caches.page_images.end()) return;
    std::optional<ViewPoint> pointer;
    if (ImGui::IsMousePosValid())
        pointer = ViewPoint{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
    paint_moved_content(f.draw, previews, page, geometry, f.in.pages[page], f.clip,
                        image->second.texture, pointer);
}

// Painted from back to front: shadow, sheet, image or failure, previews, border. A failed page
// adds no image wants, so painting it does not ask for the image again.
void paint_page(Frame& f, std::uint64_t page, const PageGeometry& geometry, bool on_screen) {
    const ViewRect& r = geometry.rect;
    const ImVec2 min{r.min_x, r.min_y}, max{r.max_x, r.max_y};
    if (TextureUploader* uploader = texture_uploader(ImGui::GetCurrentContext()))
        paint_shadow(ImGui::GetCurrentContext(), *uploader, &f.draw, ImRect(min, max), 0,
                     Shadow{{0, kShadowDrop}, kShadowBlur, 0, to_imgui(f.in.shadow_colour)});
    fill_rect(&f.draw, min, max, kSheet, 0);
    if (const auto failed = f.in.caches.failed_pages.find(page);
        failed != f.in.caches.failed_pages.end())
        paint_failure(f, r, failed->second);
    else
        paint_page_image(f, page, geometry, on_screen);
    paint_previews(f, page, geometry);
    // Outside the page: the path runs a quarter point out. Stroked on that
    // path directly, so the square corners stay square rather than turning
    // into quarter-point arcs of many segments each.
    constexpr float kBorder = 0.5f;
    // With the path 0.25 out and a stroke 0.5 wide, the line covers the strip from the page edge
    // to half a point beyond it.
    stroke_rect(&f.draw, {min.x - kBorder / 2, min.y - kBorder / 2},
                {max.x + kBorder / 2, max.y + kBorder / 2},
                to_imgui(scale(f.in.border_colour, 0.8f)), 0, kBorder, StrokeKind::Middle);
}

// The part of the page order whose rows may meet content heights [top,
// bottom]; a point of slack covers the rounding of pages to pixels.
std::span<const std::uint64_t> rows_meeting(const PagePaintInputs& in, float top, float bottom) {
    const std::size_t n = in.page_order.size();
    // Without matching row data the whole order is returned. That is slower but still right,
    // because the caller tests each page rectangle again.
    if (in.row_tops.size() != n || in.row_bottoms.size() != n || !std::isfinite(top) ||
        !std::isfinite(bottom))
        return in.page_order;
    constexpr float kSlack = 1.0f;
    // Both searches need tops and bottoms in ascending order. With tops 0, 110, 220 and bottoms
    // 100, 210, 320, the heights 120 to 200 give a = 1 and b = 2, so only the second entry is
    // returned.
    const auto first = std::lower_bound(in.row_bottoms.begin(), in.row_bottoms.end(), top - kSlack);
    const auto end = std::upper_bound(in.row_tops.begin(), in.row_tops.end(), bottom + kSlack);
    const std::size_t a = static_cast<std::size_t>(first - in.row_bottoms.begin());
    const std::size_t b = static_cast<std::size_t>(end - in.row_tops.begin());
    return a < b ? in.page_order.subspan(a, b - a) : std::span<const std::uint64_t>{};
}

}  // namespace

// Must be called inside the scrolling window, whose scroll it changes. The inputs are also
// outputs: the view, the area and the caches are updated along the way.
PagePaintResult paint_document_pages(PagePaintInputs& in, ViewRect viewport) {
    PagePaintResult result;
    ImGuiContext& context = *ImGui::GetCurrentContext();
    const ImGuiIO& io = ImGui::GetIO();

    // A locked view takes no input but keeps its look.
    const float alpha = std::clamp(ImGui::GetStyle().Alpha, 0.0f, 1.0f);
    if (in.view_locked) {
        // Disabling multiplies the style's alpha, so the value read before it is pushed back to
        // keep the pages undimmed.
        ImGui::BeginDisabled();
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    }

    ViewPoint shift{};
    if (const ViewPoint delta = correction_before_loop(in.scroll_correction); usable_delta(delta))
        shift = scroll_now(delta, in.content_size, viewport);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The cursor position was worked out from the old scroll. Scrolling 40 further must lift the
    // content by 40 in this same frame, or it would jump one frame late.
    ImGui::SetCursorScreenPos({start.x - shift.x, start.y - shift.y});
    // ImGui asserts on an invisible button with a zero side, so empty or non-finite sizes become
    // 1.
    const ImVec2 area_size{std::max(finite_or(in.content_size.width, 1.0f), 1.0f),
                           std::max(finite_or(in.content_size.height, 1.0f), 1.0f)};
    // Tab goes round the controls, not the pages.
    ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
    ImGui::InvisibleButton("page-area", area_size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    ImGui::PopItemFlag();
    const bool hovered = ImGui::IsItemHovered();
    // Reads ImGui's last-item state, so no other item may be submitted between the button and this
    // call.
    begin_page_overlays(in);
    const bool secondary_click = in.area.overlays.pointer.secondary_clicked;
    const ViewPoint origin{start.x - shift.x, start.y - shift.y - in.content_top_offset};

    // The page area is one big button, but a page is no button: the arrow,
    // unless a tool or an overlay below asks for another shape.
    if (hovered) set_pointer_shape(&context, PointerShape::Default);
    if (in.hand_cursor) {
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left))
            set_pointer_shape(&context, PointerShape::Grabbing);
        else if (hovered)
            set_pointer_shape(&context, PointerShape::Grab);
    }
    if (secondary_click) in.area.selected_image.reset();

    // Rebuilt each frame, and filled below with on-screen pages only, not with those in the
    // margin.
    in.view.page_screen_rects.clear();
    in.area.page_geometries.clear();
    VisibilityFacts facts{in.view.current_page, in.view.current_page};
    // The viewport is in content coordinates: the shift accounts for the scroll just applied, the
    // origin then takes it to the screen.
    const ViewRect visible = moved(moved(viewport, shift), origin);
    // Pages just outside the view are painted too, so their images are wanted before they scroll
    // in.
    const ViewRect painting = visible.grown(kPaintMargin);
    const ImRect window_clip = ImGui::GetCurrentWindow()->ClipRect;
    const ViewRect clip{window_clip.Min.x, window_clip.Min.y, window_clip.Max.x, window_clip.Max.y};
    const ViewPoint pointer{io.MousePos.x, io.MousePos.y};
    bool search_pressed = in.track_pressed_page && primary_pressed_this_frame(context) &&
                          ImGui::IsMousePosValid() && in.view_rect.clipped_to(clip).contains(pointer);

    // Used as a divisor below, so anything but a finite positive value falls back to 1.
    const float ppp =
        std::isfinite(in.pixels_per_point) && in.pixels_per_point > 0 ? in.pixels_per_point : 1.0f;
    Frame frame{in, *ImGui::GetWindowDrawList(), visible, clip, ImGui::GetTime(), ppp, result};
    // Subtracting the origin turns screen heights back into the content heights the rows are
    // stored in.
    for (const std::uint64_t page :
         rows_meeting(in, painting.min_y - origin.y, painting.max_y - origin.y)) {
        // Cleared for each page, so its steps never find what the previous page left there.
        in.area.tooltip_slot.reset();
        if (page >= in.page_rects.size() || page >= in.pages.size()) {
            // A reload can shrink the page list between layout and painting.
            base::logf(base::LogLevel::debug, "page-view", "page {} is not laid out; skipped",
                       page);
            continue;
        }
        const ViewRect& laid = in.page_rects[page];
        // Snaps the corner to whole pixels: 10.3 at 2 pixels per point becomes 21 pixels, or 10.5.
        // The size is kept as laid out.
        const float x = std::round((laid.min_x + origin.x) * ppp) / ppp;
        const float y = std::round((laid.min_y + origin.y) * ppp) / ppp;
        const ViewRect page_rect{x, y, x + laid.width(), y + laid.height()};
        // A row can match by height while this page lies off to the side.
        if (!meets(page_rect, painting)) continue;

        if (search_pressed && page_rect.contains(pointer)) {
            facts.pressed_page = page;
            // The first page under the pointer takes the press; later ones are not tested.
            search_pressed = false;
        }
        const PageInfo& info = in.pages[page];
        const PageGeometry geometry{
            page_rect, {usable_side(info.width), usable_side(info.height)}, in.view.view_rotation};
        const bool on_screen = meets(page_rect, visible);
        if (on_screen) {
            result.visible_pages.push_back(page);
            in.view.page_screen_rects.push_back({page, page_rect});
            in.area.page_geometries.emplace_back(page, geometry);
        }
        // Negative for a page wholly above or below the visible part.
        const float shown =
            std::min(page_rect.max_y, visible.max_y) - std::max(page_rect.min_y, visible.min_y);
        if (page == in.view.current_page) {
            facts.current_visible_height = shown;
            facts.current_full_height = page_rect.height();
        }
        // The half point keeps rounding noise from switching pages: 300.3 does not displace an
        // earlier 300.
        if (shown > facts.best_visible_height + 0.5f) {
            facts.most_visible_page = page;
            facts.best_visible_height = shown;
        }

        paint_page(frame, page, geometry, on_screen);
        PageStepContext step{in, page, geometry, on_screen, {}};
        // Steps run in list order after the page is painted, so what they draw in the same list
        // lies over it.
        for (const PageStep run : in.steps.steps) run(step);
    }

    const ScrollCorrection& correction = in.scroll_correction;
    ViewPoint pending{};
    // Scroll that ImGui still has pending is taken over only when a correction follows the loop
    // and no hold is running; otherwise ImGui applies it itself.
    if (correction.after_loop && in.area.scroll_hold_until == 0.0) pending = take_pending_scroll();
    const ViewPoint after = correction_after_loop(correction, in.area.scroll_hold_until, pending);
    // The pages are already painted, so this scroll shows from the next frame. Only the viewport's
    // size matters to the limits, not its position.
    if (usable_delta(after)) scroll_now(after, in.content_size, moved(viewport, shift));

    float edge_amount = 0;
    // Checked after the loop so that a selection drag begun by a step in this frame already
    // counts.
    if (in.area.selection_dragging && in.track_pressed_page && in.edge_scroll_allowed &&
        !in.edge_scroll_blocked && ImGui::IsMousePosValid())
        edge_amount = edge_scroll_amount(in.view_rect, pointer.y, io.DeltaTime);
    if (edge_amount != 0) {
        // The content moves by the amount, the scroll offset the other way.
        scroll_now({0, -edge_amount}, in.content_size, moved(viewport, shift));
        // Without another frame the scrolling would stop whenever the pointer rests at the edge.
        in.area.repaint_wanted = true;
    }

    // Needs the facts of the whole walk; the steps above still saw the previous current page.
    in.view.current_page = choose_current_page(facts, in.view.continuous);

    if (secondary_click) {
        // Remembers the selection as it was when the menu opened.
        in.area.overlays.menu_selection = in.view.text_selection;
        // The menu is for the link this press was on, if any.
        if (in.area_tools) {
            LinkToolState& links = in.area_tools->state.links;
            // Moves the target out and empties it, so a later menu opened away from a link does
            // not inherit this one.
            links.menu_link = std::exchange(links.link_menu_target, std::nullopt);
        }
        ImGui::OpenPopup(kMenuId);
    }
    // The page view draws without window padding; its menu and submenus
    // have the theme's.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {kMenuPadding, kMenuPadding});
    // Asked every frame, since the popup stays open long after the click; EndPopup belongs only to
    // a true result.
    if (ImGui::BeginPopup(kMenuId)) {
        if (in.steps.context_menu) in.steps.context_menu(in);
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();

    if (in.view_locked) {
        // Undone in reverse order of the pushes at the top.
        ImGui::PopStyleVar();
        ImGui::EndDisabled();
    }
    return result;
}

std::string_view rendering_notice(PageCaches& caches, std::uint64_t page, double now) {
    // The first call stores the time and later calls leave it alone: first asked at 10.0, a call
    // at 12.5 measures 2.5 seconds.
    const double since = caches.pending_since.try_emplace(page, now).first->second;
    return now - since > kStillRenderingAfter
               ? tr("Still rendering - this page is unusually complex…")
               : tr("Rendering…");
}

VisibleSpan visible_span(std::span<const std::uint64_t> visible) {
    // An empty list has no smallest element to read, so it must leave before the search.
    if (visible.empty()) return {};
    // Pages come in display order, which need not be ascending: 4, 2, 3 gives the span 2 to 4.
    const auto [first, last] = std::minmax_element(visible.begin(), visible.end());
    return {*first, *last};
}

}  // namespace ts::ui
