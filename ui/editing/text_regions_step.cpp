/*
 * Draws the text regions of one page under the edit tools and turns the pointer's actions on them
 * into edits or an open editor. Each frame text_regions_step takes the page's regions from a cache
 * in the tab's record, places them on the screen, outlines them and then either follows a running
 * drag or looks for a new hover, press or click. A finished drag leaves a pending edit in the tab;
 * a click opens the region, or leaves a request while other work is still open. Regions are named
 * by their index, which holds only for one edit count, so the cache and the drag both carry that
 * count.
 */
#include "ui/editing/text_regions_step.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/edit_tool_inputs.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/font_classification.hpp"
#include "ui/prepare/widget_geometry.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

constexpr float kRegionSlack = 2.0f;      // around a region, screen points
constexpr float kEdgeOutside = 6.0f;      // an edge grabs this far outside
constexpr float kEdgeInsideMax = 6.0f;    // and at most this far inside
constexpr float kMinRegionWidth = 12.0f;  // an edge drag stops this far from the other edge
constexpr float kEdgeHandleWidth = 7.0f;
constexpr std::size_t kCachedRegionPages = 16;

constexpr ImU32 kRegionOutline = IM_COL32(198, 40, 40, 89);
constexpr ImU32 kRegionRed = IM_COL32(198, 40, 40, 255);

// The corners are sorted again after the conversion, because page coordinates grow upward and a
// turned page can swap sides as well. Hit tests and widths below rely on min not exceeding max.
// The slack is added last, so it is the same on screen at each zoom.
ViewRect region_screen_rect(const PageGeometry& geometry, const PageInfo& info,
                            const edit::TextRegion& region) {
    const ViewRect r =
        to_page_fraction(geometry, info,
                         {static_cast<float>(region.bbox.x0), static_cast<float>(region.bbox.y0),
                          static_cast<float>(region.bbox.x1), static_cast<float>(region.bbox.y1)});
    return ViewRect{std::min(r.min_x, r.max_x), std::min(r.min_y, r.max_y),
                    std::max(r.min_x, r.max_x), std::max(r.min_y, r.max_y)}
        .grown(kRegionSlack);
}

void region_frame(ImDrawList* draw, const ViewRect& r, ImU32 colour, float width) {
    stroke_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, colour, 2.0f, width,
                StrokeKind::Outside);
}

void edge_handles(ImDrawList* draw, const ViewRect& r) {
    // Half the region's height, kept between 14 and 28 points: a height of 20 gives 14, 40 gives
    // 20 and 100 gives 28.
    const float h = std::clamp(r.height() / 2, 14.0f, 28.0f);
    const float mid = (r.min_y + r.max_y) / 2;
    for (const float x : {r.min_x, r.max_x}) {
        const ImVec2 a{x - kEdgeHandleWidth / 2, mid - h / 2};
        const ImVec2 b{x + kEdgeHandleWidth / 2, mid + h / 2};
        fill_rect(draw, a, b, IM_COL32_WHITE, 2.0f);
        stroke_rect(draw, a, b, kRegionRed, 2.0f, 1.0f, StrokeKind::Middle);
    }
}

void region_pointer_shape(PageStepContext& step, PointerShape shape) {
    set_pointer_shape(ImGui::GetCurrentContext(), shape);
    step.facts.cursor_free = false;
}

bool editor_changed(const TextEditSession& s) {
    return s.text != s.baseline_text || !edit::text_format_eq(s.format, s.baseline_format);
}

// What the helpers share for one page in one frame. `regions` refers into the tab's cache, so
// nothing may replace or clear that entry while this is in use.
struct RegionsPage {
    PageStepContext& step;
    DocumentTab& tab;
    EditingTabRecord& record;
    const engine::Session& session;
    const PageInfo& info;
    const std::vector<edit::TextRegion>& regions;
    // Parallel to `regions`: the rectangle at an index belongs to the region at the same index.
    std::vector<ViewRect> rects;
};

// Turns the screen rectangles before and after the drag into page coordinates and leaves the
// matching edit in the tab. Only differences between the two are used, so the slack around both
// cancels out.
void finish_region_drag(RegionsPage& p, const ViewRect& start, const ViewRect& now) {
    // The drag is cleared before anything else, so it is over even when the region ended up where
    // it began and no edit is made.
    const TextRegionDrag drag = std::exchange(p.record.text_region_drag, TextRegionDrag{});
    if (now == start) return;
    const auto from =
        page_rect_from_screen(p.step.geometry, p.step.inputs.pages, p.step.page, start);
    const auto to = page_rect_from_screen(p.step.geometry, p.step.inputs.pages, p.step.page, now);
    if (drag.part == RegionPart::Body) {
        p.tab.pending_edit =
            engine::edits::MoveObjects{{{drag.region, edit::ObjectSource::TextRegion}},
                                       p.step.page,
                                       to[0] - from[0],
                                       to[1] - from[1]};
        return;
    }
    const edit::TextRegion& region = p.regions[drag.region];
    edit::TextFormat details;
    // Only a moved left side gives a shift; dragging the right edge leaves it at 0 and the
    // position unset. On an upright page, a region from 100 to 300 whose left edge moves 20 points
    // inward gets a shift of 20 and a width of 200 - 20 = 180.
    const double shift = to[0] - from[0];
    if (shift != 0) details.position = std::array{shift, 0.0};
    details.width = (region.bbox.x1 - region.bbox.x0) + ((to[2] - to[0]) - (from[2] - from[0]));
    // The joined text, without its line breaks: the paragraph is wrapped
    // again to the new width.
    p.tab.pending_edit = engine::edits::EditParagraphText{std::move(details), region.joined_text,
                                                          p.step.page, drag.region};
}

// Draws the region where the drag has taken it and finishes the drag on release. The caller has
// checked that the region's index is within `rects`.
void follow_region_drag(RegionsPage& p, const PointerFacts& f) {
    const TextRegionDrag& drag = p.record.text_region_drag;
    const ViewRect start = p.rects[drag.region];
    // With no known pointer the press point stands in, which puts the region back at its start; a
    // drag that ends like that makes no edit.
    const ViewPoint at = f.known ? f.position : drag.press;
    // The offset is measured from the press and applied to the region's unmoved rectangle, so
    // nothing adds up from frame to frame and the limit on the width can't make the edge drift
    // from the pointer.
    const ViewRect now =
        dragged_region_rect(start, drag.part, {at.x - drag.press.x, at.y - drag.press.y});
    ImDrawList* draw = ImGui::GetWindowDrawList();
    region_frame(draw, now, kRegionRed, 1.5f);
    if (drag.part == RegionPart::Body) {
        region_pointer_shape(p.step, PointerShape::Move);
    } else {
        edge_handles(draw, now);
        region_pointer_shape(p.step, PointerShape::ResizeHorizontal);
    }
    p.step.facts.pointer_taken = true;
    // The drag also ends once no mouse button is down, so it can't hang on if the stop itself
    // wasn't reported.
    if (!f.drag_stopped && ImGui::IsAnyMouseDown()) return;
    finish_region_drag(p, start, now);
}

// Handles a page with no drag running: a new drag starts first, then the region under the pointer
// is highlighted, and a click opens it. An open editor on the page blocks new drags and changes
// the pointer to the text shape.
void hover_regions(RegionsPage& p, const PointerFacts& f, bool edges, bool editor_here) {
    const std::uint64_t page = p.step.page;
    if (f.drag_started && !editor_here) {
        // The press point is tested, not the present position: by the time a press counts as a
        // drag the pointer has moved and may have left the edge it took hold of.
        const auto [index, part] =
            text_region_hit(p.rects, f.press_origin.x, f.press_origin.y, edges);
        if (part != RegionPart::None) {
            p.record.text_region_drag = {page, index, p.session.edit_count, f.press_origin, part};
            p.step.facts.pointer_taken = true;
            return;
        }
    }
    if (!f.known || !f.over_area || !p.step.geometry.rect.contains(f.position)) return;
    const auto [index, part] = text_region_hit(p.rects, f.position.x, f.position.y, edges);
    if (part == RegionPart::None) return;
    p.step.facts.pointer_taken = true;
    const std::optional<TextEditSession>& editor = p.record.text_edit;
    const bool edited_here = editor && editor->page == page && editor->paragraph == index;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (!edited_here) region_frame(draw, p.rects[index], kRegionRed, 1.5f);
    if (edges && !editor_here) edge_handles(draw, p.rects[index]);
    region_pointer_shape(p.step, editor_here                ? PointerShape::Text
                                 : part == RegionPart::Body ? PointerShape::Move
                                                            : PointerShape::ResizeHorizontal);
    if (!f.primary_click) return;
    if (std::optional<TextBoxDraft>& box = p.record.added_text.draft;
        box && first_undrawable_char(*box, p.record.added_text.undrawable_cache)) {
        // The typed box can't be written as it stands: it keeps the
        // keyboard and shows why, and the page text stays closed.
        box->focus_request = true;
        return;
    }
    // A draft box counts as open work whatever it holds, an editor only if its text or format
    // differs from the baseline. An unchanged editor can therefore be replaced at once.
    const bool work_open = (editor && editor_changed(*editor)) || p.record.added_text.draft;
    if (!work_open) {
        // On an upright page the caret goes where the click was.
        const bool upright = p.info.rotation % 360 == 0 && p.step.geometry.rotation % 360 == 0;
        open_region_editor(
            p.tab, page, index,
            upright ? text_offset_at(p.regions[index], p.rects[index], f.position) : std::nullopt);
    } else if (!edited_here || p.record.added_text.draft) {
        // What is open applies first, after the pages are painted; this
        // region opens then.
        p.record.region_open_request = RegionRef{page, index};
    }
}

}  // namespace

// Finds the topmost region at a point. The list is walked from its end, so of two overlapping
// regions the later one wins, and its edge comes before the body of an earlier one. With no hit
// the index is 0, which is also a valid index, so callers must check the part first.
std::pair<std::uint64_t, RegionPart> text_region_hit(std::span<const ViewRect> rects, float x,
                                                     float y, bool edges) {
    for (std::size_t i = rects.size(); i-- > 0;) {
        const ViewRect& r = rects[i];
        if (edges && y >= r.min_y - kEdgeOutside && y <= r.max_y + kEdgeOutside) {
            // The grip reaches inward by a quarter of the width, at most 6 points, which leaves a
            // narrow region a middle to move it by: 16 points wide gives 4 on each side, 100 wide
            // gives 6.
            const float inside = std::min(r.width() * 0.25f, kEdgeInsideMax);
            const float dl = x - r.min_x;
            const float dr = r.max_x - x;
            const bool near_left = dl >= -kEdgeOutside && dl <= inside;
            const bool near_right = dr >= -kEdgeOutside && dr <= inside;
            if (near_left && near_right)
                return {i, dl > dr ? RegionPart::RightEdge : RegionPart::LeftEdge};
            if (near_left) return {i, RegionPart::LeftEdge};
            if (near_right) return {i, RegionPart::RightEdge};
        }
        if (r.contains({x, y})) return {i, RegionPart::Body};
    }
    return {0, RegionPart::None};
}

// Reads a page's regions only when the page isn't cached or the document was edited since. The
// reference returned points into the cache and lasts until a later call clears the cache or
// replaces this page's entry, so callers that need the regions for longer must copy them.
const std::vector<edit::TextRegion>& cached_text_regions_of(DocumentTab& tab,
                                                            const engine::Session& session,
                                                            std::uint64_t page) {
    std::map<std::uint64_t, CachedTextRegions>& cache =
        tool_record<EditingTabRecord>(tab).text_region_cache;
    auto cached = cache.find(page);
    // Kept for the pages in view, not for every page scrolled past.
    if (cached == cache.end() && cache.size() >= kCachedRegionPages) cache.clear();
    if (cached == cache.end() || cached->second.edit_counter != session.edit_count)
        cached =
            cache
                .insert_or_assign(page, CachedTextRegions{session.edit_count,
                                                          engine::page_text_regions(session, page)})
                .first;
    return cached->second.regions;
}

// Edge drags ignore the vertical movement and stop 12 points from the opposite side: with a region
// from 100 to 200, moving the left edge by 95 gives 188 and not 195, and moving the right edge by
// -95 gives 112 and not 105.
ViewRect dragged_region_rect(const ViewRect& start, RegionPart part, ViewPoint by) {
    switch (part) {
        case RegionPart::Body:
            return {start.min_x + by.x, start.min_y + by.y, start.max_x + by.x, start.max_y + by.y};
        case RegionPart::LeftEdge:
            return {std::min(start.min_x + by.x, start.max_x - kMinRegionWidth), start.min_y,
                    start.max_x, start.max_y};
        case RegionPart::RightEdge:
            return {start.min_x, start.min_y,
                    std::max(start.max_x + by.x, start.min_x + kMinRegionWidth), start.max_y};
        case RegionPart::None:
            break;
    }
    return start;
}

// Turns a click into a byte offset in the region's text: the point is mapped to page coordinates,
// the nearest piece is picked, and the place along it is rounded to a character boundary.
// Characters count as equally wide, so the result is an estimate.
std::optional<std::size_t> text_offset_at(const edit::TextRegion& region, const ViewRect& rect,
                                          ViewPoint point) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes
    // before the divisions below.
    if (region.pieces.empty() || !(rect.width() > 0) || !(rect.height() > 0)) return std::nullopt;
    const cos::Rect& box = region.bbox;
    const double x = box.x0 + (point.x - rect.min_x) / rect.width() * (box.x1 - box.x0);
    // Screen y grows downward and page y upward, so the distance from the top of the rectangle is
    // taken off the box's upper side.
    const double y = box.y1 - (point.y - rect.min_y) / rect.height() * (box.y1 - box.y0);
    // Distance to a piece: across its line first, then along it.
    const auto distance = [&](const edit::TextPiece& piece) {
        const cos::Rect& b = piece.bounds;
        // Zero inside the piece's extent, otherwise the gap to the nearer side. Pairs compare by
        // their first member, so a piece on the clicked line beats one that is closer sideways but
        // on another line; on a tie the earlier piece stays.
        const double across = std::max({b.y0 - y, 0.0, y - b.y1});
        const double along = std::max({b.x0 - x, 0.0, x - b.x1});
        return std::pair{across, along};
    };
    const edit::TextPiece* nearest = &region.pieces.front();
    for (const edit::TextPiece& piece : region.pieces)
        if (distance(piece) < distance(*nearest)) nearest = &piece;
    // Both offsets are brought within the text, start no later than end, since `substr` throws
    // when it begins past the end.
    const std::size_t end = std::min(nearest->end, region.text.size());
    const std::size_t start = std::min(nearest->start, end);
    const std::string_view text = std::string_view(region.text).substr(start, end - start);
    // Holds the offset before the text and after each code point, so the caret never lands inside
    // a multi-byte character: "né" gives 0, 1 and 3.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t at = 0; at < text.size();) {
        base::next_code_point(text, at);
        boundaries.push_back(at);
    }
    const double width = nearest->bounds.x1 - nearest->bounds.x0;
    const double fraction = width > 0 ? std::clamp((x - nearest->bounds.x0) / width, 0.0, 1.0) : 0;
    // Rounds to the nearest boundary. With boundaries 0, 1 and 3, a click at 0.6 of the width
    // gives 0.6 × 2 = 1.2, so index 1 and offset 1.
    const auto k = static_cast<std::size_t>(
        std::lround(fraction * static_cast<double>(boundaries.size() - 1)));
    return start + boundaries[std::min(k, boundaries.size() - 1)];
}

// Builds the session from the cached regions and does not read the page itself, so the page must
// have been cached before. If the page or index isn't there, only the open request is dropped and
// the present editor and draft stay. On success the session before is replaced, so its changes
// must have been applied by then.
void open_region_editor(DocumentTab& tab, std::uint64_t page, std::uint64_t index,
                        std::optional<std::size_t> caret) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    record.region_open_request.reset();
    const auto found = record.text_region_cache.find(page);
    if (found == record.text_region_cache.end() || index >= found->second.regions.size()) return;
    // The added box being typed closes; its own commit paths keep what was typed.
    record.added_text.draft.reset();
    const edit::TextRegion& region = found->second.regions[index];
    TextEditSession s;
    s.page = page;
    s.paragraph = index;
    // Text and baseline start out equal, so the new session counts as unchanged until something is
    // typed.
    s.text = s.baseline_text = region.text;
    s.focus_request = true;
    s.caret_request = caret;
    const EditorFontStyle style =
        classify_font_family(region.base_font, region.bold, region.italic);
    s.family = style.family;
    s.bold = style.bold;
    s.italic = style.italic;
    s.box = {static_cast<float>(region.bbox.x0), static_cast<float>(region.bbox.y0),
             static_cast<float>(region.bbox.x1), static_cast<float>(region.bbox.y1)};
    s.multi_line = region.lines.size() > 1;
    s.region = region;
    // Copies, since the cache can be cleared or read anew while the editor stays open.
    s.regions = found->second.regions;
    record.text_edit = std::move(s);
}

// Tests the same rectangles, slack included, that the step draws and hits as bodies. The wider
// grip outside the edges doesn't count as page text here.
bool over_page_text(DocumentTab& tab, const engine::Session& session, const PageGeometry& geometry,
                    const PageInfo& info, std::uint64_t page, ViewPoint p) {
    for (const edit::TextRegion& region : cached_text_regions_of(tab, session, page))
        if (region_screen_rect(geometry, info, region).contains(p)) return true;
    return false;
}

// Runs once per page and frame. The order matters: a drag from an earlier document state is
// dropped before its index is used, outlines are drawn even if another step has the pointer, and a
// running drag comes before hovering.
void text_regions_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    const bool edit_tool = in.tools.tool == PageTool::EditText;
    // The add-text step before this one keeps the pointer unless it lies
    // over page text.
    if (!in.area_tools || !in.area_tools->edit_tool ||
        (!edit_tool && in.tools.tool != PageTool::AddText) || !in.area_tools->modify_allowed ||
        step.page >= in.pages.size())
        return;
    DocumentTab& tab = in.area_tools->edit_tool->tab;
    const engine::Session& session = in.area_tools->edit_tool->session;
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    TextRegionDrag& drag = record.text_region_drag;
    // After an edit the same index may name another region, so going on with the drag could move
    // the wrong text.
    if (drag.part != RegionPart::None && drag.edit_counter != session.edit_count) {
        // The document changed under the drag: it is dropped without an edit.
        drag = TextRegionDrag{};
        step.facts.pointer_taken = true;
        return;
    }
    RegionsPage p{step,
                  tab,
                  record,
                  session,
                  in.pages[step.page],
                  cached_text_regions_of(tab, session, step.page),
                  {}};
    p.rects.reserve(p.regions.size());
    for (const edit::TextRegion& region : p.regions)
        p.rects.push_back(region_screen_rect(step.geometry, p.info, region));
    const std::optional<TextEditSession>& editor = record.text_edit;
    const bool editor_here = editor && editor->page == step.page;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The edit tool outlines the regions all the time, the add-text tool only while the pointer is
    // over page text.
    const bool outlined = edit_tool || step.facts.over_page_text;
    for (std::size_t i = 0; outlined && i < p.rects.size(); ++i)
        if (!(editor_here && editor->paragraph == i))
            region_frame(draw, p.rects[i], kRegionOutline, 0.75f);
    if (step.facts.pointer_taken) return;
    // The edges change the paragraph's width by a sideways drag. On a page turned by 90 or 270
    // degrees the width runs down the screen, so only moving is offered there.
    const bool edges = p.info.rotation % 180 == 0;
    const PointerFacts& f = pointer_facts(in.area_tools->state, in.view_rect);
    // A drag that belongs to another page is left for that page's step. The index check protects
    // the lookup in `rects` that follows.
    if (drag.part != RegionPart::None && drag.page == step.page && drag.region < p.rects.size()) {
        follow_region_drag(p, f);
        return;
    }
    hover_regions(p, f, edges, editor_here);
}

}  // namespace ts::ui
