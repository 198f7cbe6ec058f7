/*
 * Ends, cancels or switches a measurement. Finishing turns the vertices into a pending edit, or
 * into a page distance for calibration, and then resets the tool; the document itself is not
 * changed here.
 */
#include "ui/comments/measure_tool.hpp"

#include <cmath>
#include <string>

#include "engine/session_queries.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Measures between the two points as the page shows them, not in raw user space. If either cannot
// be converted, the previous page distance stays.
void calibrate(MeasureToolState& state, const engine::Session& session, std::uint64_t page) {
    if (state.vertices.size() != 2) return;
    const auto a = engine::user_point_to_shown(session, page, state.vertices[0]);
    const auto b = engine::user_point_to_shown(session, page, state.vertices[1]);
    if (!a || !b) return;
    const double distance = std::hypot(b->x - a->x, b->y - a->y);
    // A length that is too short or not finite leaves the page distance as it was and only sets a
    // message.
    if (std::isfinite(distance) && distance >= kMinPageDistance) {
        state.page_distance = distance;
    } else {
        state.message = std::string(tr(kCalibrationTooShort));
    }
}

// The caller must make sure that a scale is set, as it is read here without a check.
engine::edits::AddMeasurement measurement_edit(const MeasureToolState& state, std::uint64_t page,
                                               MeasureKind kind, std::string_view author) {
    engine::edits::AddMeasurement edit;
    edit.style = {kMeasureColour, 1.0, 1.0};
    for (const measure::Point& p : state.vertices) edit.points.push_back({p.x, p.y});
    edit.scale = *state.scale;
    edit.label = state.label;
    edit.author = std::string(author);
    edit.page = page;
    edit.kind = static_cast<std::uint8_t>(kind);
    return edit;
}

}  // namespace

// Leaves the message alone, so a notice set just before a reset, as in a failed calibration, stays
// visible.
void reset_measure_tool(MeasureToolState& state) {
    state.points_page.reset();
    state.vertices.clear();
    state.live_result.reset();
    state.scale.reset();
}

std::size_t needed_vertices(MeasureKind kind) { return kind == MeasureKind::Area ? 3 : 2; }

void finish_measurement(MeasureToolState& state, std::optional<engine::DocumentEdit>& pending_edit,
                        const engine::Session& session, std::uint64_t page, MeasureKind kind,
                        std::string_view author) {
    if (kind == MeasureKind::Calibrate) {
        calibrate(state, session, page);
        reset_measure_tool(state);
        return;
    }
    if (kind == MeasureKind::None) return;
    const std::size_t needed = needed_vertices(kind);
    // Keeps the vertices, so the user can add what is lacking and finish again.
    if (state.vertices.size() < needed) {
        state.message = fill_placeholders(tr(kTooFewVertices), {{"n", std::to_string(needed)}});
        return;
    }
    if (!state.scale) return;
    // The edit copies the vertices and scale, so it must be built before the reset clears them.
    pending_edit = engine::DocumentEdit(measurement_edit(state, page, kind, author));
    reset_measure_tool(state);
}

void choose_measure_kind(Workspace& workspace, MeasureToolState& state, MeasureKind kind) {
    // Choosing the current kind again also starts over, which the step's own check for a changed
    // kind would not do.
    reset_measure_tool(state);
    workspace.page_tool = PageTool{PageToolKind::Measure, static_cast<std::uint8_t>(kind)};
}

}  // namespace ts::ui
