/*
 * Converts collected page points into new comment geometry, eraser edits, caret places and text
 * boxes, and paints the matching previews. Points stay in PDF page space, with y upward, until
 * draw_tool_preview maps them to the screen; insert_caret_at goes the other way, from top-left
 * page units into PDF space. The layer state carries the vertex trail and the recently drawn
 * shapes between calls. Size and finiteness tests stand before results are used, so a degenerate
 * drag mostly ends as no result.
 */
#include "ui/comments/comment_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fonts/text_width.hpp"
#include "text/text_queries.hpp"

namespace ts::ui {

annot::Point annot_point_of(PdfPoint p) { return {p.x, p.y}; }

namespace {

using annot::kinds::ConnectedLines;
using annot::kinds::Drawing;
using annot::kinds::Line;
using annot::kinds::Oval;
using annot::kinds::Polygon;
using annot::kinds::Rectangle;

std::vector<annot::Point> points_of(std::span<const PdfPoint> points) {
    std::vector<annot::Point> out;
    out.reserve(points.size());
    for (const PdfPoint p : points) out.push_back(annot_point_of(p));
    return out;
}

bool is_vertex_kind(CommentKind kind) {
    return kind == CommentKind::Polygon || kind == CommentKind::ConnectedLines ||
           kind == CommentKind::Cloud;
}

// Both boxes must have their lower corner first. Boxes that merely touch at an edge count as
// overlapping.
bool overlaps(const std::array<float, 4>& r, const std::array<double, 4>& box) {
    return r[0] <= box[2] && box[0] <= r[2] && r[1] <= box[3] && box[1] <= r[3];
}

ImU32 style_colour(const ToolStyle& style) {
    // Clamping comes before scaling so the result fits a byte: 0.5 gives 128, and 1.2 gives 255.
    auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return IM_COL32(channel(style.color[0]), channel(style.color[1]), channel(style.color[2]), 255);
}

}  // namespace

std::optional<annot::NewCommentKind> shape_from_drag(CommentKind kind,
                                                     std::span<const PdfPoint> points) {
    if (points.empty()) return std::nullopt;
    const PdfPoint first = points.front(), last = points.back();
    const double w = std::abs(last.x - first.x), h = std::abs(last.y - first.y);
    // Sorting the corners makes a drag in any direction give the same rectangle or oval.
    const PdfPoint lo{std::min(first.x, last.x), std::min(first.y, last.y)};
    const PdfPoint hi{std::max(first.x, last.x), std::max(first.y, last.y)};
    switch (kind) {
        case CommentKind::Drawing:
            // A freehand drawing has no minimum size, so a single point is accepted.
            return Drawing{{points_of(points)}};
        case CommentKind::Line:
        case CommentKind::Arrow: {
            // A line is measured by its length, so a flat one 10 wide and 0 high passes, while a
            // rectangle or oval needs both sides long enough. The negated test also refuses NaN.
            if (!(std::hypot(w, h) >= kMinShapeSide)) return std::nullopt;
            const auto end =
                kind == CommentKind::Arrow ? annot::LineEnding::OpenArrow : annot::LineEnding::None;
            // The points keep their drag order, which puts the arrowhead where the drag ended.
            return Line{annot::LineEnding::None, end, annot_point_of(first), annot_point_of(last)};
        }
        case CommentKind::Rectangle:
        case CommentKind::Oval:
            if (!(w >= kMinShapeSide && h >= kMinShapeSide)) return std::nullopt;
            if (kind == CommentKind::Rectangle)
                return Rectangle{annot_point_of(lo), annot_point_of(hi)};
            return Oval{annot_point_of(lo), annot_point_of(hi)};
        case CommentKind::Polygon:
        case CommentKind::Cloud:
            if (points.size() < 3) return std::nullopt;
            // A cloud is a polygon with its first field set to true; the vertices are handled
            // alike.
            return Polygon{kind == CommentKind::Cloud, points_of(points)};
        case CommentKind::ConnectedLines:
            if (points.size() < 2) return std::nullopt;
            return ConnectedLines{annot::LineEnding::None, annot::LineEnding::None,
                                  points_of(points)};
        default:
            return std::nullopt;
    }
}

bool remove_last_vertex(CommentLayerState& state) {
    auto* trail = std::get_if<CommentTrail>(&state.drag);
    if (!trail || !is_vertex_kind(trail->kind)) return false;
    if (!trail->points.empty()) trail->points.pop_back();
    // Assigning the empty state destroys the trail, so the trail pointer must not be used after
    // this.
    if (trail->points.empty()) state.drag = std::monostate{};
    return true;
}

void remember_drawn_shape(CommentLayerState& state, double now, std::uint64_t page,
                          CommentKind kind, std::span<const PdfPoint> points) {
    const auto k = static_cast<std::uint8_t>(kind);
    // The range test depends on the order of the CommentKind values: kinds outside Drawing to Oval
    // are not remembered.
    if (k < std::uint8_t(CommentKind::Drawing) || k > std::uint8_t(CommentKind::Oval)) return;
    // Shapes aged 20 seconds or more go first, so the size check below counts live ones. Expiry
    // happens here, when a new shape arrives, and not on a timer.
    std::erase_if(state.recent_shapes,
                  [&](const DrawnShape& s) { return !(now - s.time < kRecentShapeLife); });
    // Dropping the front entry, the oldest, at 16 keeps the list at 16 after the push.
    if (state.recent_shapes.size() > kMaxRecentShapes - 1)
        state.recent_shapes.erase(state.recent_shapes.begin());
    // The shape starts as not applied, so forget_drawn_shapes keeps it until that flag is set.
    state.recent_shapes.push_back({{points.begin(), points.end()}, page, now, false, kind});
}

void forget_drawn_shapes(CommentLayerState& state, std::uint64_t page) {
    std::erase_if(state.recent_shapes,
                  [&](const DrawnShape& s) { return s.page == page && s.applied; });
}

float layer_zoom(const CommentLayer& layer) {
    // A page 600 points wide laid out over 1200 screen points has zoom 2. The floor of 1 prevents
    // division by zero, and the fallback below keeps callers that divide by the zoom from getting
    // zero or NaN.
    const float zoom = layer.placement.rect.width() / std::max(layer.placement.size.width, 1.0f);
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0f;
}

std::optional<engine::DocumentEdit> eraser_edit(const CommentLayer& layer,
                                                std::span<const PdfPoint> path) {
    if (path.empty()) return std::nullopt;
    // The radius is 6 screen points in page units, never under 1: zoom 2 gives 3, while zoom 10
    // would give 0.6 and is raised to 1.
    const double r = std::max(6.0 / layer_zoom(layer), 1.0);
    std::array<double, 4> box{path[0].x, path[0].y, path[0].x, path[0].y};
    for (const PdfPoint p : path) {
        box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
               std::max(box[3], p.y)};
    }
    // Growing the path's bounds by the radius also catches drawings that the eraser's edge reaches
    // but its centre line does not.
    box = {box[0] - r, box[1] - r, box[2] + r, box[3] + r};
    std::vector<std::uint64_t> hit;
    for (const annot::CommentRecord& c : layer.comments) {
        if (c.page != layer.page || c.in_reply_to || c.subtype != "Ink" || c.locked) continue;
        // This is a coarse test against the bounds of the whole path, so a drawing may be listed
        // without lying under the stroke. Each edit therefore carries the full stroke and radius.
        if (overlaps(c.rect, box)) hit.push_back(c.index);
    }
    if (hit.empty()) return std::nullopt;
    // Sorting through reverse iterators gives descending order, so if an edit removes its comment,
    // the lower indexes still to be handled keep their meaning.
    std::sort(hit.rbegin(), hit.rend());
    engine::edits::Batch batch{"Erase", {}};
    std::vector<engine::Point> stroke;
    for (const PdfPoint p : path) stroke.push_back({p.x, p.y});
    for (const std::uint64_t index : hit)
        batch.edits.emplace_back(engine::edits::Erase{stroke, layer.page, index, r});
    return engine::DocumentEdit(std::move(batch));
}

std::optional<CaretPlace> insert_caret_at(const PageInfo& page, const text::PageText& text, float x,
                                          float y) {
    // The conversion at the end has no rotation term, so pages turned by anything but full turns
    // are refused.
    if (page.rotation % 360 != 0) return std::nullopt;
    const auto nearest = text::nearest_text_run(text, {x, y});
    if (!nearest) return std::nullopt;
    const text::TextRun& run = text.runs()[*nearest];
    const auto& b = run.bbox;
    // The angle is in radians, and the limit of 0.02 is about 1.1 degrees: sideways and
    // upside-down runs fail it.
    const float rotation = std::atan2(run.direction32.y, run.direction32.x);
    if (!(b[2] - b[0] > 0 && b[3] - b[1] > 0) || !(std::abs(rotation) <= 0.02f))
        return std::nullopt;
    // The nearest run can be far away, so the point must lie within half the run's height of its
    // box. A run 12 high accepts points up to 6 units outside.
    const float g = (b[3] - b[1]) / 2;
    if (!(std::isfinite(g) && g > 0) || y < b[1] - g || y > b[3] + g || x < b[0] - g ||
        x > b[2] + g)
        return std::nullopt;
    // The quad runs top-left, top-right, bottom-right, bottom-left (y down):
    // the baseline from corner 3 to corner 2.
    const auto& q = run.quad;
    // The caret goes to whichever end of the run is closer, judged from the middle of the
    // baseline, and never between letters.
    const bool at_start = x < (q[3].x + q[2].x) / 2;
    const text::TextPoint base = at_start ? q[3] : q[2];
    const text::TextPoint top = at_start ? q[0] : q[1];
    const double ux = double(top.x) - base.x, uy = double(top.y) - base.y;
    const double length = std::hypot(ux, uy);
    if (!(std::isfinite(length) && length > 0)) return std::nullopt;
    // The place is a fifth of the way from the baseline to the top edge, measured along the run's
    // own side so a slight tilt is followed.
    const double cx = base.x + 0.2 * ux, cy = base.y + 0.2 * uy;
    const double size = std::clamp(length / 2, 4.0, 36.0);
    const double bw = double(page.x1) - page.x0, bh = double(page.y1) - page.y0;
    const double w = page.width, h = page.height;
    // Displayed units become PDF units by scaling, and y flips because it is measured down from
    // the page's top. A zero width or height yields infinity or NaN here, which the next test
    // turns into no result.
    const CaretPlace place{{page.x0 + cx * bw / w, page.y1 - cy * bh / h}, size * bh / h};
    if (!(std::isfinite(place.position.x) && std::isfinite(place.position.y) &&
          std::isfinite(place.size) && place.size > 0))
        return std::nullopt;
    return place;
}

std::array<double, 4> fit_text_box(PdfPoint anchor, std::string_view text, double font_size,
                                   std::uint16_t rotation) {
    double widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // Line ends of "\r\n" would otherwise add the "\r" to the measured width, and tabs are
        // measured as one space.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::replace(line.begin(), line.end(), '\t', ' ');
        widest = std::max(widest, fonts::helvetica_text_width(line, font_size));
        start = end + 1;
    }
    // Empty text gives the minimum width of 40, and long lines stop at 300 and wrap.
    const double width = std::clamp(widest + 4 + 4, 40.0, 300.0);
    // Wrapping uses 4 units less than the box, still 4 more than the widest line: 100 gives a box
    // of 108 and wraps at 104, so a line that fits is not broken by rounding. At least one line is
    // counted, so empty text still has height.
    const std::size_t lines =
        std::max<std::size_t>(fonts::wrap_text_helvetica(text, font_size, width - 4).size(), 1);
    // Two lines at size 12 give 12 * 2 * 1.2 + 6 = 34.8.
    const double height = font_size * double(lines) * 1.2 + 4 + 2;
    const double ax = anchor.x, ay = anchor.y;
    std::array<double, 4> box;
    // The anchor is the top-left corner as seen, which is a different corner in page space for
    // each rotation: lower left at 90, lower right at 180, upper right at 270. At 90 and 270 width
    // and height also trade axes.
    switch (rotation) {
        case 90:
            box = {ax, ay, ax + height, ay + width};
            break;
        case 180:
            box = {ax - width, ay, ax, ay + height};
            break;
        case 270:
            box = {ax - height, ay - width, ax, ay};
            break;
        default:
            box = {ax, ay - height, ax + width, ay};
            break;
    }
    const bool finite =
        std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); });
    if (!finite || !std::isfinite(width) || !std::isfinite(height))
        return {ax, ay - height, ax + width, ay};
    return box;
}

void draw_tool_preview(ImDrawList& draw, const CommentLayer& layer, CommentKind kind,
                       std::span<const PdfPoint> points, std::optional<ViewPoint> hover) {
    // The page must have an entry in the layer before its points can be mapped.
    if (layer.page >= layer.pages.size()) return;
    ToolStyle style = kFallbackToolStyle;
    for (const ToolStyle& s : layer.styles)
        if (s.tool == std::uint8_t(kind)) style = s;
    const float zoom = layer_zoom(layer);
    const ImU32 colour = style_colour(style);
    // The stroke scales with the zoom but stays at least one screen point wide, so it remains
    // visible when zoomed out.
    const float width = std::max(float(style.width) * zoom, 1.0f);
    std::vector<ImVec2> screen;
    for (const PdfPoint p : points) {
        const ViewPoint s = page_to_screen_point(layer, p);
        if (std::isfinite(s.x) && std::isfinite(s.y)) screen.push_back({s.x, s.y});
    }
    if (screen.size() != points.size()) return;  // never drawn at infinity
    auto path = [&](ImU32 c, float w) {
        if (!screen.empty()) draw.AddPolyline(screen.data(), int(screen.size()), c, 0, w);
    };
    switch (kind) {
        case CommentKind::Drawing:
            path(colour, width);
            return;
        case CommentKind::Eraser:
            // The width of 12 is twice the 6 screen points eraser_edit uses as radius, so it is
            // not scaled with the zoom.
            path(IM_COL32(45, 45, 45, 89), 12.0f);
            return;
        case CommentKind::Line:
        case CommentKind::Arrow:
        case CommentKind::Rectangle:
        case CommentKind::Oval:
        case CommentKind::Callout: {
            // These kinds need exactly two points, start and end, although shape_from_drag accepts
            // longer lists and takes the first and last.
            if (screen.size() != 2) return;
            const ImVec2 a = screen[0], b = screen[1];
            const ImVec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
            const ImVec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
            if (kind == CommentKind::Rectangle) {
                draw.AddRect(lo, hi, colour, 0, 0, width);
            } else if (kind == CommentKind::Oval) {
                const ImVec2 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
                constexpr int kSegments = 48;
                for (int i = 0; i < kSegments; ++i) {
                    const float t = 2 * float(M_PI) * float(i) / kSegments;
                    draw.PathLineTo({c.x + std::cos(t) * (hi.x - lo.x) / 2,
                                     c.y + std::sin(t) * (hi.y - lo.y) / 2});
                }
                draw.PathStroke(colour, ImDrawFlags_Closed, width);
            } else if (kind == CommentKind::Callout) {
                draw.AddLine(a, b, colour, width);
                // The callout's box has its top-left corner at the drag's end and a fixed size of
                // 160 by 40 page units.
                draw.AddRect(b, {b.x + 160 * zoom, b.y + 40 * zoom}, colour, 0, 0, width);
            } else {
                draw.AddLine(a, b, colour, width);
                const float dx = a.x - b.x, dy = a.y - b.y, len = std::hypot(dx, dy);
                if (kind == CommentKind::Arrow && len > 0) {
                    // A style width of 2 at zoom 1.5 gives strokes of (3 * 2 + 6) * 1.5 = 18
                    // screen points. The length test above guards the division by len.
                    const float head = (3 * float(style.width) + 6) * zoom;
                    for (const float turn : {0.52f, -0.52f}) {
                        const float c = std::cos(turn), s = std::sin(turn);
                        // This is the unit vector from the tip back towards the start, turned by
                        // about 30 degrees to either side.
                        const ImVec2 d{(dx * c - dy * s) / len, (dx * s + dy * c) / len};
                        draw.AddLine(b, {b.x + d.x * head, b.y + d.y * head}, colour, width);
                    }
                }
            }
            return;
        }
        case CommentKind::Polygon:
        case CommentKind::ConnectedLines:
        case CommentKind::Cloud: {
            // Taken before the hover point is added, so it counts placed vertices: the ring on the
            // first one appears from the third, the fewest shape_from_drag accepts for a polygon
            // or cloud.
            const bool closing = kind != CommentKind::ConnectedLines && screen.size() >= 3;
            if (hover && std::isfinite(hover->x) && std::isfinite(hover->y))
                screen.push_back({hover->x, hover->y});
            path(colour, width);
            if (closing) draw.AddCircle(screen[0], 5.0f, IM_COL32(198, 40, 40, 255), 0, 1.0f);
            return;
        }
        default:
            return;
    }
}

}  // namespace ts::ui
