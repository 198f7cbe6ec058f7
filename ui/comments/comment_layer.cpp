/*
 * Converts between page space and the screen, finds the comment or handle under a point, and works
 * out where a moved or resized comment lies. Both point conversions pass through a fraction of the
 * page measured from its top-left corner, which is turned once for the page's rotation and once
 * for the view's. Rectangles go through comment_rect_to_screen, so hit testing, handles and
 * painting agree on a comment's place. The functions keep no state: they read the spans in
 * CommentLayer, and a returned record points into its comment list, so it lasts no longer than
 * that list.
 */
#include "ui/comments/comment_layer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

namespace {

struct Fraction {
    double x = 0;
    double y = 0;
};

// Undoes a turn by completing the circle: 1 quarter turn is undone by 3 more. The outer remainder
// turns the 4 that comes from 0 back into 0.
Fraction unturn(Fraction f, unsigned turns) { return turn_fraction(f, (4 - turns % 4) % 4); }

// Keeps divisors above zero, so a page or rectangle without width or height gives a large number
// instead of a division by zero.
double floored(double side) { return std::max(side, 0.001); }

bool finite(const ViewRect& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y);
}

bool on_layer(const CommentLayer& layer, const annot::CommentRecord& c) {
    return c.page == layer.page && !c.in_reply_to && c.subtype != "Popup";
}

// The page's records: the list is grouped by page.
std::span<const annot::CommentRecord> page_records(const CommentLayer& layer) {
    // The binary search needs the comments in ascending page order; in an unsorted list it would
    // miss records. equal_range calls the comparison with the page number on either side, hence
    // the two branches. A page without comments gives an empty span.
    const auto range = std::equal_range(
        layer.comments.begin(), layer.comments.end(), layer.page, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint64_t>)
                return a < b.page;
            else
                return a.page < b;
        });
    return {range.first, range.second};
}

}  // namespace

bool is_text_markup(std::string_view subtype) {
    return subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
           subtype == "Squiggly";
}

// layer.page must be a valid index. For an unrotated page of 600 by 800 laid out at its own size
// and painted 300 by 400 at (100, 50), the point (150, 600) becomes the fraction (0.25, 0.25), as
// y is flipped, and lands at (175, 150).
ViewPoint page_to_screen_point(const CommentLayer& layer, PdfPoint point) {
    const PageInfo& page = layer.pages[layer.page];
    const double w = floored(double(page.x1) - page.x0), h = floored(double(page.y1) - page.y0);
    Fraction f{(point.x - page.x0) / w, (page.y1 - point.y) / h};
    f = turn_fraction(f, quarter_turns(page.rotation));
    // The fraction of the page becomes a fraction of the laid-out size. This comes after the
    // page's own turn and before the view's; swapping the steps would scale the wrong axes on a
    // page turned sideways.
    f.x = f.x * page.width / floored(layer.placement.size.width);
    f.y = f.y * page.height / floored(layer.placement.size.height);
    f = turn_fraction(f, quarter_turns(layer.placement.rotation));
    const ViewRect& r = layer.placement.rect;
    return {float(r.min_x + f.x * r.width()), float(r.min_y + f.y * r.height())};
}

// Runs the steps of page_to_screen_point backwards, so a change to one needs its mirror in the
// other. The result is not clamped: a point outside the painted rectangle gives a point outside
// the page.
PdfPoint comment_screen_to_page(const CommentLayer& layer, ViewPoint point) {
    const PageInfo& page = layer.pages[layer.page];
    const ViewRect& r = layer.placement.rect;
    Fraction f{(double(point.x) - r.min_x) / floored(r.width()),
               (double(point.y) - r.min_y) / floored(r.height())};
    f = unturn(f, quarter_turns(layer.placement.rotation));
    f.x = f.x * layer.placement.size.width / floored(page.width);
    f.y = f.y * layer.placement.size.height / floored(page.height);
    f = unturn(f, quarter_turns(page.rotation));
    return {page.x0 + f.x * (double(page.x1) - page.x0),
            page.y1 - f.y * (double(page.y1) - page.y0)};
}

std::array<double, 4> comment_screen_rect_to_page(const CommentLayer& layer, const ViewRect& rect) {
    const PdfPoint a = comment_screen_to_page(layer, {rect.min_x, rect.min_y});
    const PdfPoint b = comment_screen_to_page(layer, {rect.max_x, rect.max_y});
    // The y flip and the turns change which corner is the lower one, so the values are sorted
    // again. On the page of the example in page_to_screen_point, (100, 50) to (175, 150) gives {0,
    // 600, 150, 800}.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ViewRect comment_rect_to_screen(const PagePlacement& placement, std::span<const PageInfo> pages,
                                std::uint64_t page, const std::array<float, 4>& rect) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    // NaN stands for "no place on screen"; callers test for finite values instead of checking the
    // page index themselves.
    if (page >= pages.size()) return {kNan, kNan, kNan, kNan};
    return to_page_fraction(placement, pages[page], rect);
}

namespace {

std::vector<ViewRect> screen_shape(const CommentLayer& layer, const annot::CommentRecord& comment,
                                   bool by_quads) {
    std::vector<ViewRect> shape;
    auto add = [&](const std::array<float, 4>& rect) {
        const ViewRect r = comment_rect_to_screen(layer.placement, layer.pages, comment.page, rect);
        if (finite(r)) shape.push_back(r);
    };
    if (by_quads && !comment.quads.empty()) {
        for (const auto& q : comment.quads) {
            constexpr float kInf = std::numeric_limits<float>::infinity();
            // The box starts inside out, so the first finite coordinate sets both its min and max.
            // Coordinates that are not finite are skipped; if an axis has none left, it stays
            // infinite and add drops the box. Corners with x 10 and 60 and y 688 and 700 give {10,
            // 688, 60, 700}.
            std::array<float, 4> box{kInf, kInf, -kInf, -kInf};
            for (int i = 0; i < 4; ++i) {
                const float x = q[2 * i], y = q[2 * i + 1];
                if (std::isfinite(x)) box[0] = std::min(box[0], x), box[2] = std::max(box[2], x);
                if (std::isfinite(y)) box[1] = std::min(box[1], y), box[3] = std::max(box[3], y);
            }
            add(box);
        }
    } else {
        add(comment.rect);
    }
    return shape;
}

}  // namespace

std::vector<ViewRect> comment_screen_shape(const CommentLayer& layer,
                                           const annot::CommentRecord& comment) {
    return screen_shape(layer, comment, is_text_markup(comment.subtype));
}

std::vector<ViewRect> comment_quad_areas(const CommentLayer& layer,
                                         const annot::CommentRecord& comment) {
    return screen_shape(layer, comment, true);
}

const annot::CommentRecord* comment_at_point(const CommentLayer& layer, ViewPoint point) {
    if (layer.comments_hidden || layer.page >= layer.pages.size()) return nullptr;
    const annot::CommentRecord* top = nullptr;
    for (const annot::CommentRecord& c : page_records(layer)) {
        // The highest index wins whatever the order within the page: with 4 and 7 both under the
        // point, 7 is returned. Lower ones are skipped before their shape is built.
        if (!on_layer(layer, c) || (top && c.index < top->index)) continue;
        for (const ViewRect& r : comment_screen_shape(layer, c)) {
            if (r.grown(kHitMargin).contains(point)) {
                top = &c;
                break;
            }
        }
    }
    return top;
}

// An index that no longer exists on the page, or that belongs to a reply or pop-up, gives null, so
// callers must check the result.
const annot::CommentRecord* layer_comment(const CommentLayer& layer, std::uint64_t index) {
    if (layer.comments_hidden) return nullptr;
    for (const annot::CommentRecord& c : page_records(layer))
        if (c.index == index && on_layer(layer, c)) return &c;
    return nullptr;
}

// In dx and dy, -1 is the left or top side, 0 the middle and 1 the right or bottom. The order
// matters where handles crowd together, because resize_handle_at takes the first match.
std::array<CommentResizeHandle, 8> handle_order() {
    return {{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
}

ViewPoint handle_point(const ViewRect& rect, CommentResizeHandle handle) {
    auto at = [](float lo, float hi, int d) { return d < 0 ? lo : d > 0 ? hi : (lo + hi) / 2; };
    return {at(rect.min_x, rect.max_x, handle.dx), at(rect.min_y, rect.max_y, handle.dy)};
}

std::optional<CommentResizeHandle> resize_handle_at(const annot::CommentRecord* comment,
                                                    const CommentLayer& layer, ViewPoint point) {
    if (!comment || !layer.comments_editable || !is_box_comment(*comment)) return std::nullopt;
    const ViewRect r =
        comment_rect_to_screen(layer.placement, layer.pages, comment->page, comment->rect);
    if (!finite(r)) return std::nullopt;
    for (const CommentResizeHandle h : handle_order()) {
        const ViewPoint p = handle_point(r, h);
        // The first handle in reach wins, not the nearest. On a rectangle 10 points wide, a point
        // exactly on top-centre is 5 points from top-left, so top-left is returned.
        if (std::hypot(point.x - p.x, point.y - p.y) <= kHandleReach) return h;
    }
    return std::nullopt;
}

ViewRect resized_rect(const ViewRect& rect, CommentResizeHandle handle, ViewPoint movement,
                      bool keep_aspect, float ratio, bool shift) {
    const float w = rect.width(), h = rect.height();
    // Shift takes its ratio from the rectangle as it was before the movement. A ratio fixed when
    // the drag began has priority, and a rectangle without area has no ratio to keep.
    if (!keep_aspect && shift && w > 0 && h > 0) {
        keep_aspect = true;
        ratio = w / h;
    }
    // The aspect is kept for corner handles; an edge handle moves its one side freely. isnormal
    // turns away a zero, infinite or NaN ratio before it is used as a divisor.
    if (handle.dx != 0 && handle.dy != 0 && keep_aspect && std::isnormal(ratio) && ratio > 0) {
        const ViewPoint anchor{handle.dx == 1 ? rect.min_x : rect.max_x,
                               handle.dy == 1 ? rect.min_y : rect.max_y};
        // The larger pull decides, and the last two terms keep both sides at kMinResizeSide or
        // more, so the corner cannot cross the anchor. With 100 by 50, ratio 2 and the
        // bottom-right corner moved by (10, 20), the candidates are 110, 140, 4 and 8: the result
        // is 140 by 70.
        const float width = std::max({w + float(handle.dx) * movement.x,
                                      (h + float(handle.dy) * movement.y) * ratio, kMinResizeSide,
                                      kMinResizeSide * ratio});
        const ViewPoint corner{anchor.x + float(handle.dx) * width,
                               anchor.y + float(handle.dy) * width / ratio};
        return {std::min(anchor.x, corner.x), std::min(anchor.y, corner.y),
                std::max(anchor.x, corner.x), std::max(anchor.y, corner.y)};
    }
    ViewRect r = rect;
    if (handle.dx == 1) r.max_x += movement.x;
    if (handle.dx == -1) r.min_x += movement.x;
    if (handle.dy == 1) r.max_y += movement.y;
    if (handle.dy == -1) r.min_y += movement.y;
    // A side dragged past its opposite turns the rectangle over instead of giving a negative size:
    // x from 10 to 50 with the left side moved by 60 becomes 50 to 70.
    return {std::min(r.min_x, r.max_x), std::min(r.min_y, r.max_y), std::max(r.min_x, r.max_x),
            std::max(r.min_y, r.max_y)};
}

ViewRect comment_screen_rect(const CommentLayer& layer, const annot::CommentRecord& comment,
                             const CommentDrag& drag, std::optional<ViewPoint> pointer, bool shift,
                             const engine::DocumentEdit* pending) {
    auto to_screen = [&](const std::array<float, 4>& rect) {
        return comment_rect_to_screen(layer.placement, layer.pages, comment.page, rect);
    };
    const ViewRect rect = to_screen(comment.rect);
    // The pending edit is looked at before the pointer and the drag, so it wins over both and
    // applies even with no pointer. Its values are in page space and are added before the
    // conversion to the screen.
    if (pending) {
        if (const auto* move = pending->as<engine::edits::MoveComment>();
            move && move->page == comment.page && move->index == comment.index) {
            const float dx = float(move->dx), dy = float(move->dy);
            const auto& r = comment.rect;
            return to_screen({r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy});
        }
        if (const auto* resize = pending->as<engine::edits::ResizeComment>();
            resize && resize->page == comment.page && resize->index == comment.index) {
            const auto& n = resize->rectangle;
            return to_screen({float(n.x0), float(n.y0), float(n.x1), float(n.y1)});
        }
    }
    if (!pointer) return rect;
    if (const auto* move = std::get_if<CommentMove>(&drag);
        move && move->page == comment.page && move->index == comment.index) {
        const ViewPoint d{pointer->x - move->press.x, pointer->y - move->press.y};
        return {rect.min_x + d.x, rect.min_y + d.y, rect.max_x + d.x, rect.max_y + d.y};
    }
    if (const auto* resize = std::get_if<CommentResize>(&drag);
        resize && resize->page == comment.page && resize->index == comment.index) {
        return resized_rect(rect, resize->handle,
                            {pointer->x - resize->press.x, pointer->y - resize->press.y},
                            resize->keep_aspect, resize->ratio, shift);
    }
    return rect;
}

std::optional<ViewPoint> pointer_pos_in_rect(std::optional<ViewPoint> latest,
                                             std::optional<ViewPoint> press, bool button_held,
                                             const ViewRect& rect) {
    // While the button is held, the press origin decides, so a drag that began inside still counts
    // after the pointer has left the rectangle.
    const std::optional<ViewPoint> p = button_held ? press : latest;
    if (!p || !rect.contains(*p)) return std::nullopt;
    return p;
}

bool pointer_on_fill_sign_item(const CommentLayer& layer, const CommentDrag& drag,
                               std::optional<std::pair<std::uint64_t, std::uint64_t>> selected,
                               std::optional<ViewPoint> pointer) {
    if (layer.mode != PageToolKind::FillSign || layer.comments_hidden) return false;
    // A move or resize on this page keeps the pointer with the item, even when the pointer is
    // missing or has run ahead of it.
    if (const auto* m = std::get_if<CommentMove>(&drag); m && m->page == layer.page) return true;
    if (const auto* r = std::get_if<CommentResize>(&drag); r && r->page == layer.page) return true;
    if (!pointer) return false;
    // Handles are tested separately because they reach 7 points, beyond the 3-point margin of
    // comment_at_point, and because another comment may lie on top there.
    if (selected && selected->first == layer.page) {
        const annot::CommentRecord* s = layer_comment(layer, selected->second);
        if (s && s->fill_sign && resize_handle_at(s, layer, *pointer)) return true;
    }
    const annot::CommentRecord* top = comment_at_point(layer, *pointer);
    return top && top->fill_sign;
}

// The rectangle must have min no greater than max on both axes, as std::clamp requires.
ViewPoint clamp_to_rect(const ViewRect& rect, ViewPoint point) {
    return {std::clamp(point.x, rect.min_x, rect.max_x),
            std::clamp(point.y, rect.min_y, rect.max_y)};
}

}  // namespace ts::ui
