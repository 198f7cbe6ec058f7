/*
 * Runs the measure tool for one painted page per call. measure_step checks that the tool may work
 * here, handles the keys, places the pointer in user space, passes a click on as a vertex, then
 * computes the live value and draws. All steps share the tab's MeasureToolState, whose points_page
 * ties the vertices to a single page, so calls for other pages leave the drawing to that one. A
 * finished measurement leaves through finish_measurement, which fills the pending edit or, for
 * calibration, the page distance.
 */
#include "ui/comments/measure_step.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"
#include "measure/measure_page.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/measure_units.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kMeasureBlue = IM_COL32(0, 120, 214, 255);
// The step's test searches the drawn vertices for this exact colour, so a change here must be
// repeated there.
constexpr ImU32 kSnapGreen = IM_COL32(46, 158, 92, 255);

// Where the pointer places the next vertex, and what it snapped to.
struct PlacedPoint {
    measure::Point point;
    // Empty when snapping is off, the page's geometry could not be had, or nothing lay within
    // reach.
    std::optional<measure::SnapKind> snap;
};

// What the helpers below need for one call of measure_step. It mostly holds references, so it must
// not outlive that call.
struct MeasurePage {
    PageStepContext& step;
    CommentLayerInputs& in;
    MeasureToolState& state;
    const engine::Session& session;
    const CommentLayer layer;
    MeasureKind kind;
};

measure::Point to_user(const CommentLayer& layer, ViewPoint at) {
    const PdfPoint p = comment_screen_to_page(layer, at);
    return {p.x, p.y};
}

ViewPoint to_screen(const CommentLayer& layer, measure::Point p) {
    return page_to_screen_point(layer, PdfPoint{p.x, p.y});
}

// Works in user or screen space, as long as both points are in the same one.
double distance(measure::Point a, measure::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Screen points per user unit at the current zoom.
double zoom_of(const CommentLayer& layer) {
    return distance({to_screen(layer, {0, 0}).x, to_screen(layer, {0, 0}).y},
                    {to_screen(layer, {1, 0}).x, to_screen(layer, {1, 0}).y});
}

// Returns the page's snap geometry, or null if it could not be read. The cache holds one page and
// is rebuilt when it is empty, the page differs or the session's edit count has moved on. The
// pointer refers into the cache, so it is good only until the next rebuild.
const measure::SnapGeometry* snap_geometry(MeasurePage& mp) {
    SnapCache& cache = mp.state.snapping;
    const std::uint64_t page = mp.step.page;
    if (std::holds_alternative<std::monostate>(cache.geometry) || cache.page != page ||
        cache.revision != mp.session.edit_count) {
        auto geometry = engine::measurement_snap_geometry(mp.session, page);
        if (geometry)
            cache.geometry = std::move(*geometry);
        else
            cache.geometry = std::move(geometry.error());
        // Set after a failure too: the stored error then counts as cached, and the page is not
        // read again on each frame until an edit or page change.
        cache.page = page;
        cache.revision = mp.session.edit_count;
    }
    return std::get_if<measure::SnapGeometry>(&cache.geometry);
}

// Tells what the page's drawing lacks for snapping: its error, a limit that
// cut it short, or content that could not be read.
void snap_geometry_notice(MeasureToolState& state) {
    if (const auto* error = std::get_if<std::string>(&state.snapping.geometry)) {
        state.message = *error;
        return;
    }
    const auto* geometry = std::get_if<measure::SnapGeometry>(&state.snapping.geometry);
    if (!geometry) return;
    // A truncated drawing takes precedence, so only one of the two notices is shown when both
    // apply.
    if (geometry->truncated)
        state.message = std::string(
            tr("This drawing exceeds the snapping limit; only the first paths are used."));
    else if (geometry->unreadable_streams > 0)
        state.message =
            std::string(tr("Some page content couldn't be read; snapping uses the rest."));
}

// The pointer in user space: snapped to the drawing, then kept on 45-degree
// steps from the last vertex while Shift is held.
PlacedPoint placed_point(MeasurePage& mp, ViewPoint pointer, bool shift) {
    PlacedPoint placed{to_user(mp.layer, pointer), std::nullopt};
    const double zoom = zoom_of(mp.layer);
    // The zoom check also protects the division below.
    if (mp.state.snap_to_drawing && zoom > 0) {
        const measure::SnapGeometry* geometry = snap_geometry(mp);
        snap_geometry_notice(mp.state);
        if (geometry) {
            // Sensitivity is a screen distance, divided by the zoom to get user units: 8 at zoom 2
            // reaches 4 units, so the reach looks the same at every zoom.
            const double radius = mp.state.sensitivity / zoom;
            // Comes after the geometry notice and replaces it when both apply.
            if (mp.state.snap_targets.intersections &&
                measure::snap_area_crowded(geometry->segments, placed.point, radius))
                mp.state.message = std::string(tr(
                    "This area has too many overlapping paths; intersection snapping is limited."));
            const auto hit =
                measure::snap_to_geometry(*geometry, placed.point, radius, mp.state.snap_targets);
            if (hit && hit->kind != measure::SnapKind::None) {
                placed.point = hit->point;
                placed.snap = hit->kind;
            }
        }
    }
    // Applied last, so the angle wins over the snapped position. Without a vertex there is no
    // point to take the angle from.
    if (shift && !mp.state.vertices.empty())
        placed.point = measure::snap_angle_45(mp.state.vertices.back(), placed.point);
    return placed;
}

void finish(MeasurePage& mp) {
    const std::string_view author = mp.in.tools ? std::string_view(mp.in.tools->author) : "";
    finish_measurement(mp.state, mp.in.pending_edit, mp.session, mp.step.page, mp.kind, author);
}

// Looks up the scale where the measurement starts and keeps it for the later vertices. If no scale
// can be had, the vertex is not added and the error is shown, so a vertex placed here has a scale
// to go with it.
void first_vertex(MeasurePage& mp, measure::Point point) {
    const auto scale = measure::scale_at_point(*mp.session.document, mp.step.page, point,
                                               measure_units_per_point(mp.in.units),
                                               measure_unit_label(mp.in.units));
    if (!scale) {
        mp.state.message = scale.error().text();
        return;
    }
    mp.state.scale = *scale;
    mp.state.message.reset();
    mp.state.vertices.push_back(point);
}

// Handles one click. The order of the checks matters: a click on another page starts over, the
// first vertex fetches the scale, a click near the start closes an area, and only then is a vertex
// appended.
void click(MeasurePage& mp, ViewPoint pointer, measure::Point point, bool double_click) {
    MeasureToolState& state = mp.state;
    if (state.points_page != mp.step.page) {
        reset_measure_tool(state);
        // Must follow the reset, which clears points_page.
        state.points_page = mp.step.page;
    }
    if (state.vertices.empty()) {
        first_vertex(mp, point);
        return;
    }
    // Closeness is judged on screen with the raw pointer, so the reach does not change with the
    // zoom or with snapping. A first vertex at (100, 10) and a click at (103, 12) are about 3.6
    // apart, within the reach of 6.
    const ViewPoint first = to_screen(mp.layer, state.vertices.front());
    if (mp.kind == MeasureKind::Area && state.vertices.size() >= 3 &&
        std::hypot(first.x - pointer.x, first.y - pointer.y) <= kMeasureCloseReach) {
        finish(mp);
        return;
    }
    // A repeated point or one past the vertex limit is dropped, but the click still goes on to the
    // finish test, so a double click can end a measurement without adding a vertex twice.
    if (distance(state.vertices.back(), point) > kSameVertex &&
        state.vertices.size() < kMaxMeasureVertices)
        state.vertices.push_back(point);
    // These kinds end by themselves at the second vertex; a perimeter or an area waits for a
    // double click, Enter or, for an area, a click on its start.
    const bool two_point = mp.kind == MeasureKind::Distance || mp.kind == MeasureKind::Calibrate;
    if ((two_point && state.vertices.size() == 2) || (!two_point && double_click)) finish(mp);
}

void keys(MeasurePage& mp) {
    if (ImGui::GetIO().WantTextInput) return;
    MeasureToolState& state = mp.state;
    // Checked before the page test, so Escape cancels from whichever page is being stepped.
    if (named_key_pressed(ImGuiKey_Escape)) {
        reset_measure_tool(state);
        return;
    }
    // The step runs for each painted page, so without this one Backspace would remove a vertex per
    // page.
    if (state.points_page != mp.step.page) return;
    if (named_key_pressed(ImGuiKey_Backspace) && !state.vertices.empty()) state.vertices.pop_back();
    if (enter_pressed() && !keyboard_focus_shown() &&
        (mp.kind == MeasureKind::Perimeter || mp.kind == MeasureKind::Area))
        finish(mp);
}

// Measures the placed vertices plus the pointer as a provisional last one. It works on a copy, so
// hovering never changes the stored vertices.
void live_result(MeasurePage& mp, std::optional<measure::Point> pointer) {
    MeasureToolState& state = mp.state;
    if (!state.scale || state.points_page != mp.step.page || state.vertices.empty()) return;
    std::vector<measure::Point> points = state.vertices;
    // A pointer resting on the last vertex is left out, since it would add a segment of no length.
    if (pointer && distance(points.back(), *pointer) > kSameVertex) points.push_back(*pointer);
    // Calibration has no kind of its own in the calculation and is shown as a distance.
    const measure::MeasureKind kind =
        mp.kind == MeasureKind::Perimeter ? measure::MeasureKind::Perimeter
        : mp.kind == MeasureKind::Area    ? measure::MeasureKind::Area
                                          : measure::MeasureKind::Distance;
    auto result = measure::compute_measurement(kind, points, *state.scale);
    if (result)
        state.live_result = std::move(*result);
    else
        state.message = result.error().text();
}

void draw_vertices(const MeasurePage& mp, std::optional<measure::Point> pointer) {
    const MeasureToolState& state = mp.state;
    if (state.points_page != mp.step.page || state.vertices.empty()) return;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    std::vector<ImVec2> line;
    for (const measure::Point& p : state.vertices) {
        const ViewPoint s = to_screen(mp.layer, p);
        line.push_back({s.x, s.y});
    }
    // Counted before the pointer is added, so the dots and the closing edge of an area use placed
    // vertices only.
    const std::size_t vertices = line.size();
    if (pointer) {
        const ViewPoint s = to_screen(mp.layer, *pointer);
        line.push_back({s.x, s.y});
    }
    draw.AddPolyline(line.data(), static_cast<int>(line.size()), kMeasureBlue, ImDrawFlags_None,
                     1.5f);
    // An area closes from its last vertex, not from the pointer.
    if (mp.kind == MeasureKind::Area && vertices >= 2)
        draw.AddLine(line[vertices - 1], line[0], kMeasureBlue, 1.5f);
    for (std::size_t at = 0; at < vertices; ++at)
        draw.AddCircleFilled(line[at], 3.0f, kMeasureBlue);
}

std::string_view snap_kind_name(measure::SnapKind kind) {
    switch (kind) {
        case measure::SnapKind::Endpoint:
            return "Endpoint";
        case measure::SnapKind::Midpoint:
            return "Midpoint";
        case measure::SnapKind::Intersection:
            return "Intersection";
        default:
            return "Path";
    }
}

void draw_label(ImDrawList& draw, FontId font, ImVec2 at, std::string_view text) {
    draw_text(&draw, font, at, kMeasureBlue, text);
    // Passes the label to ImGui's log as well, which takes it in only while logging is on.
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

// The snap mark and its kind at the snapped point, and the live value
// beside the pointer, straight on the page.
void draw_pointer_marks(const MeasurePage& mp, const PlacedPoint& placed) {
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ViewPoint at = to_screen(mp.layer, placed.point);
    if (placed.snap) {
        draw.AddCircle(ImVec2(at.x, at.y), 6.0f, kSnapGreen, 0, 1.0f);
        const FontId font{11.0f};
        const std::string name(tr(snap_kind_name(*placed.snap)));
        // Subtracting the text height puts the name's lower edge 10 above the point, while the
        // live value starts 12 below it, so the two do not overlap.
        draw_label(draw, font, ImVec2(at.x + 10.0f, at.y - 10.0f - text_size(font, name).y), name);
    }
    const MeasureToolState& state = mp.state;
    // The live value belongs to the page that holds the vertices and is not shown beside the
    // pointer on another.
    if (state.live_result && state.points_page == mp.step.page && !state.vertices.empty())
        draw_label(draw, semibold_font(12.0f), ImVec2(at.x + 12.0f, at.y + 12.0f),
                   state.live_result->text);
}

}  // namespace

void measure_step(PageStepContext& step) {
    PagePaintInputs& inputs = step.inputs;
    CommentLayerInputs* in = inputs.comment_layer;
    if (!in || !in->measure || !in->session || inputs.view_locked) return;
    if (in->tool.kind != PageToolKind::Measure || step.page >= inputs.pages.size()) return;
    const engine::Session& session = *in->session;
    if (!session.document || !engine::can_add_comments(session)) return;
    // Larger stored values are capped before the cast: 9 becomes 4.
    const auto kind = static_cast<MeasureKind>(std::min<std::uint8_t>(in->tool.sub, 4));
    MeasureToolState& state = *in->measure;
    // Vertices placed for one kind are not carried over to another.
    if (kind != state.points_kind) {
        reset_measure_tool(state);
        state.points_kind = kind;
    }
    MeasurePage mp{step, *in, state, session, page_comment_layer(step, *in), kind};
    // Runs wherever the pointer is, and before the click, so a click in the same frame sees the
    // vertices as the keys left them.
    keys(mp);
    const PagePointer& p = inputs.area.overlays.pointer;
    const bool over_page = p.latest && step.geometry.rect.contains(*p.latest);
    std::optional<PlacedPoint> placed;
    if (over_page) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Crosshair);
        step.facts.cursor_free = false;
        placed = placed_point(mp, *p.latest, p.shift);
        if (p.clicked) {
            // The point was placed before this call, so Shift took its angle from the vertex
            // preceding the click.
            click(mp, *p.latest, placed->point, p.click_count == 2);
            step.facts.pointer_taken = true;
        }
    }
    const std::optional<measure::Point> pointer =
        placed ? std::optional(placed->point) : std::nullopt;
    // After the click, so a new vertex counts at once. If the click finished the measurement, the
    // vertices are gone and both calls return early.
    live_result(mp, pointer);
    draw_vertices(mp, pointer);
    if (placed) draw_pointer_marks(mp, *placed);
}

}  // namespace ts::ui
