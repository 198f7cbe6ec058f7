/*
 * Draws the measure panel anew each frame from the active tab's MeasureToolState, into which the
 * fields write directly. Kinds, buttons and saved rows only note a choice in PanelChoices, and
 * end_of_frame carries the choices out after the last widget, so the page tool and the selection
 * do not change halfway through a frame. The saved list and the scale fields are brought up to
 * date before they are drawn. "Apply scale" leaves a pending edit on the tab; once the session's
 * edit count has moved, the saved list is read again.
 */
#include "ui/comments/measure_panel.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/utf8.hpp"
#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"
#include "measure/measure_page.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/measure_export.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/measure_units.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/themed_controls.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

const ImVec4 kErrorColour{190 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1.0f};
const ImVec4 kUnsupportedColour{190 / 255.0f, 120 / 255.0f, 30 / 255.0f, 1.0f};

// What the panel's widgets chose, carried out after drawing.
struct PanelChoices {
    bool apply_scale = false;
    // Points into the tab's saved list, so it holds only until refresh_saved next replaces that
    // list. It has to be used up in the frame that set it.
    const measure::Measurement* measurement = nullptr;
    std::optional<MeasureKind> kind;
    bool export_csv = false;
};

// ImGui hides what follows "##" but hashes the whole label, so the id is made of both parts:
// "Apply scale" and "apply" give "Apply scale##apply".
std::string label_of(std::string_view english, std::string_view id) {
    return std::string(tr(english)) + "##" + std::string(id);
}

// Keeps at most `limit` characters, cut at a whole character.
void limit_characters(std::string& text, std::size_t limit) {
    // Steps over whole code points, so pos never lands inside one. With a limit of 12, twelve
    // two-byte letters keep all their 24 bytes. A shorter text ends the loop at its own size and
    // the resize changes nothing.
    std::size_t pos = 0;
    for (std::size_t count = 0; count < limit && pos < text.size(); ++count)
        base::next_code_point(text, pos);
    text.resize(pos);
}

void text_row(std::string_view english, std::string_view id, std::string& text, float width,
              std::size_t limit) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(english)).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(width);
    // The limit is applied only when the text is edited; a longer unit read from the page's scale
    // stays whole until someone types in the field.
    if (ImGui::InputText(("##" + std::string(id)).c_str(), &text)) limit_characters(text, limit);
}

void wrapped(std::string_view english) {
    const std::string text(tr(english));
    wrapped_text(text);
}

// The prefix becomes part of a printf format, so it must not contain a bare percent sign.
void number_field(std::string_view id, std::string prefix, double& value, double min, double max,
                  const char* format = "%.6g") {
    const std::string shown = prefix + format;
    ImGui::DragScalar(("##" + std::string(id)).c_str(), ImGuiDataType_Double, &value, 0.1f, &min,
                      &max, shown.c_str(), ImGuiSliderFlags_AlwaysClamp);
    // ImGui's clamp acts when the widget is edited. This one runs on each draw, so a value that
    // came from elsewhere, such as a page's scale, is brought into range too.
    value = std::clamp(value, min, max);
}

void kind_row(const Workspace& workspace, PanelChoices& choices) {
    // Calibrate is left out because it has its own button beside the scale fields.
    static constexpr std::array<std::pair<std::string_view, MeasureKind>, 3> kKinds = {{
        {"Distance", MeasureKind::Distance},
        {"Perimeter", MeasureKind::Perimeter},
        {"Area", MeasureKind::Area},
    }};
    bool first = true;
    for (const auto& [english, kind] : kKinds) {
        if (!first) ImGui::SameLine();
        first = false;
        // Read from the page tool and not from a flag of the panel, so a kind chosen by a command
        // is highlighted as well.
        const bool selected = workspace.page_tool.kind == PageToolKind::Measure &&
                              workspace.page_tool.sub == static_cast<std::uint8_t>(kind);
        const std::string text(tr(english));
        // Given no width, a Selectable fills the rest of the line; the size of its text leaves
        // room for the next kind beside it.
        if (ImGui::Selectable(imgui_label(text).c_str(), selected, 0,
                              ImGui::CalcTextSize(imgui_text(text).c_str())))
            choices.kind = kind;
    }
}

// Reads the list again only if it was never read, which is the monostate case, or if the edit
// count has moved since. Other frames reuse the stored list.
void refresh_saved(MeasureToolState& state, const engine::Session& session) {
    if (!std::holds_alternative<std::monostate>(state.saved.list) &&
        state.saved.revision == session.edit_count)
        return;
    // Stored before the document is checked, so an unreadable document keeps its error text and is
    // not tried again until the next edit.
    state.saved.revision = session.edit_count;
    if (!session.document) {
        state.saved.list = std::string(engine::kUnreadableDocument);
        return;
    }
    state.saved.list = measure::list_measurements(*session.document);
}

void information(const MeasureToolState& state) {
    ImGui::Separator();
    wrapped("Measurement information");
    // Besides a drawing in progress, a saved measurement chosen from the list puts its result
    // here.
    if (!state.live_result) {
        wrapped("Click the first point to begin.");
        return;
    }
    const measure::MeasureResult& r = state.live_result.value();
    strong_label(r.text);
    ImGui::Text("X: %.3f   Y: %.3f", r.dx, r.dy);
    const std::string angle = imgui_text(tr("Angle"));
    ImGui::Text("%s: %.2f\u00b0", angle.c_str(), r.angle);
    if (state.scale) ImGui::TextUnformatted(state.scale->ratio.c_str());
}

void snapping(MeasureToolState& state) {
    ImGui::Separator();
    add_themed_checkbox(tr("Snap to drawing"), state.snap_to_drawing);
    // The target switches are hidden, not reset, so they return as they were when snapping is
    // turned on again.
    if (!state.snap_to_drawing) return;
    measure::SnapTargets& t = state.snap_targets;
    add_themed_checkbox(tr("Endpoints"), t.endpoints);
    ImGui::SameLine();
    add_themed_checkbox(tr("Midpoints"), t.midpoints);
    add_themed_checkbox(tr("Intersections"), t.intersections);
    ImGui::SameLine();
    add_themed_checkbox(tr("Paths"), t.paths);
    double sensitivity = state.sensitivity;
    const double min = 1, max = 20;
    ImGui::SliderScalar(label_of("Sensitivity", "snap-sense").c_str(), ImGuiDataType_Double,
                        &sensitivity, &min, &max, "%.0f");
    // ImGui lets a value typed into a slider leave its range, so the result is clamped before it
    // is stored.
    state.sensitivity = std::clamp(sensitivity, min, max);
}

// Edits the scale fields in place and notes "Apply scale" and calibration as choices. can_apply
// greys out the apply button only.
void drawing_scale(MeasureToolState& state, bool can_apply, PanelChoices& choices) {
    ImGui::Separator();
    wrapped("Drawing scale");
    // The two distances share the line, narrower than 110 when a scroll bar
    // leaves the panel less room.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // With 200 of room, an equals sign 7 wide and a spacing of 8, each field gets (200 - 7 - 16) /
    // 2 = 88.5; with more than 243 both stay at 110.
    const float distance_width = std::min(
        110.0f,
        (ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize("=").x - 2.0f * spacing) / 2.0f);
    ImGui::SetNextItemWidth(distance_width);
    // drawing_scale_edit divides by this value, so the lower bound set here is the floor of that
    // divisor.
    number_field("page-distance", "pt ", state.page_distance, kMinPageDistance, 1e9);
    ImGui::SameLine();
    ImGui::TextUnformatted("=");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(distance_width);
    number_field("real-distance", "", state.real_distance, 0.000001, 1e12);
    text_row("Unit", "unit", state.unit, 64, 12);
    ImGui::SameLine();
    double decimals = state.decimals;
    ImGui::SetNextItemWidth(110);
    number_field("decimals", std::string(tr("Decimals")) + " ", decimals, 0, 6, "%.0f");
    // The widget works on a double while the state keeps a small integer. Adding a half before the
    // cut rounds to the nearest: 2.6 becomes 3.1 and then 3. The range 0 to 6 always fits.
    state.decimals = static_cast<std::uint8_t>(decimals + 0.5);
    if (fitted_button(label_of("Calibrate from two points", "calibrate")))
        choices.kind = MeasureKind::Calibrate;
    add_themed_checkbox(tr("Entire page"), state.entire_page);
    if (!state.entire_page) {
        // These are points of the page as shown, counted from its top-left corner;
        // drawing_scale_edit turns them into user space.
        wrapped("Viewport rectangle in page points (x, y, width, height)");
        const std::array<std::pair<std::string_view, double*>, 4> fields = {{
            {"X", &state.viewport.x},
            {"Y", &state.viewport.y},
            {"Width", &state.viewport.width},
            {"Height", &state.viewport.height},
        }};
        // The English name also serves as the widget id, so the id does not change with the
        // language.
        for (const auto& [english, value] : fields)
            number_field(english, std::string(tr(english)) + ": ", *value, 0, 1e9);
    }
    text_row("Viewport", "viewport", state.viewport_name, 130, 128);
    // A disabled button never reports a click, so apply_scale stays false without a further test.
    // Each BeginDisabled needs its EndDisabled.
    ImGui::BeginDisabled(!can_apply);
    if (fitted_button(label_of("Apply scale", "apply"))) choices.apply_scale = true;
    ImGui::EndDisabled();
    if (state.message) {
        ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
        wrapped_text(*state.message);
        ImGui::PopStyleColor();
    }
}

// Pages are counted from zero inside and from one on screen, so page 0 reads "Page 1".
std::string page_line(std::uint64_t page, std::string_view text) {
    return std::string(tr("Page")) + " " + std::to_string(page + 1) + ": " + std::string(text);
}

void saved_list(const MeasureToolState& state, PanelChoices& choices) {
    ImGui::Separator();
    if (const auto* error = std::get_if<std::string>(&state.saved.list)) {
        ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
        wrapped_text(*error);
        ImGui::PopStyleColor();
        return;
    }
    const auto* list = std::get_if<measure::MeasurementList>(&state.saved.list);
    // Neither an error nor a list: nothing has been read yet, so nothing is drawn.
    if (!list) return;
    ImGui::Text("%s: %zu", imgui_text(tr("Saved measurements")).c_str(), list->measurements.size());
    if (!list->failures.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, kUnsupportedColour);
        const std::string header =
            fill_placeholders(tr("Unsupported measurements: {n}"),
                              {{"n", std::to_string(list->failures.size())}}) +
            "##unsupported";
        const bool open = ImGui::CollapsingHeader(imgui_label(header).c_str());
        // Popped before the rows below, so only the header takes the warning colour.
        ImGui::PopStyleColor();
        if (open) {
            for (const measure::MeasurementFailure& f : list->failures)
                wrapped_text(page_line(f.page, f.message));
        }
    }
    const float height = std::min(140.0f, ImGui::GetTextLineHeightWithSpacing() *
                                              static_cast<float>(list->measurements.size() + 1));
    if (ImGui::BeginChild("measurement-list", ImVec2(0, height), false)) {
        for (std::size_t at = 0; at < list->measurements.size(); ++at) {
            const measure::Measurement& m = list->measurements[at];
            // The row number after "##m" keeps the ids apart when two measurements on a page read
            // the same.
            const std::string line =
                page_line(m.page, m.result.text + " " + m.label) + "##m" + std::to_string(at);
            if (ImGui::Selectable(imgui_label(line).c_str())) choices.measurement = &m;
        }
    }
    // ImGui wants EndChild even when BeginChild returned false, so it stands outside the
    // condition.
    ImGui::EndChild();
}

// Goes to the measurement's page, selects its annotation and shows its stored result and scale in
// the information section. The tool returns to Select, so the next click on the page does not
// start a new measurement.
void choose_saved(Workspace& workspace, DocumentTab& tab, const measure::Measurement& m) {
    tab.view.current_page = m.page;
    tab.show_page_request = m.page;
    tab.comment_selection.selected = std::pair{m.page, m.index};
    tool_record<CommentTabRecord>(tab).measure.live_result = m.result;
    tool_record<CommentTabRecord>(tab).measure.scale = m.scale;
    workspace.page_tool = PageTool::Select;
}

void end_of_frame(const MeasurePanelScope& scope, std::size_t tab_index,
                  const engine::Session* session, const PanelChoices& choices) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const std::uint64_t page = tab.view.current_page;
    // The page number indexes tab.pages below, so it is checked first.
    if (choices.apply_scale && session && page < tab.pages.size()) {
        // On failure the tab's pending edit is left alone. The reason is in state.message, which
        // the panel shows from the next frame, since this one is already drawn.
        if (auto edit = drawing_scale_edit(tool_record<CommentTabRecord>(tab).measure, *session,
                                           page, tab.pages[page].width, tab.pages[page].height))
            tab.pending_edit = std::move(*edit);
    }
    if (choices.measurement) choose_saved(scope.workspace, tab, *choices.measurement);
    if (choices.kind)
        choose_measure_kind(scope.workspace, tool_record<CommentTabRecord>(tab).measure,
                            *choices.kind);
    if (choices.export_csv)
        export_measurements(scope.documents, scope.transfers, scope.notice, scope.shell);
}

}  // namespace

void fill_scale_fields(MeasureToolState& state, const engine::Session& session, std::uint64_t page,
                       std::uint8_t units) {
    if (state.scale_fields_page == page) return;
    // Noted before anything can fail, so a page whose scale cannot be read is tried once per visit
    // and keeps the earlier field values. It is also what lets typed values survive the following
    // frames.
    state.scale_fields_page = page;
    if (!session.document) return;
    const auto origin = engine::shown_point_to_user(session, page, {0, 0});
    // Two shown points 72 apart along the top edge, converted to user space, where the scale is
    // looked up and the distance measured.
    const auto inch = engine::shown_point_to_user(session, page, {72, 0});
    if (!origin || !inch) return;
    const auto scale =
        measure::scale_at_point(*session.document, page, *origin, measure_units_per_point(units),
                                measure_unit_label(units));
    if (!scale) return;
    const auto value =
        measure::compute_measurement(measure::MeasureKind::Distance, {*origin, *inch}, *scale);
    if (!value) return;
    // The pair reads as "72 pt = value". Where the page has no scale of its own, the unit setting
    // decides: 1 for inches, 25.4 for millimetres.
    state.page_distance = 72;
    state.real_distance = value->value;
    state.unit = scale->distance_unit;
    state.decimals = scale->precision;
}

std::optional<engine::DocumentEdit> drawing_scale_edit(MeasureToolState& state,
                                                       const engine::Session& session,
                                                       std::uint64_t page, float shown_width,
                                                       float shown_height) {
    // Two shown points one apart, so the real length given to the calibration is that of a single
    // point. For 72 pt = 2 ft that is 2 / 72, about 0.0278 ft.
    const auto a = engine::shown_point_to_user(session, page, {0, 0});
    const auto b = engine::shown_point_to_user(session, page, {1, 0});
    if (!a || !b) {
        // Reports the first conversion that failed; b's error is read only when a succeeded.
        state.message = a ? b.error() : a.error();
        return std::nullopt;
    }
    const auto scale = engine::calibrate_measurement(
        session, {*a, *b}, state.real_distance / state.page_distance, state.unit, state.decimals);
    if (!scale) {
        state.message = scale.error();
        return std::nullopt;
    }
    measure::Point from{0, 0};
    // The whole page as shown, unless the viewport fields replace it below.
    measure::Point to{shown_width, shown_height};
    if (!state.entire_page) {
        from = {state.viewport.x, state.viewport.y};
        to = {state.viewport.x + state.viewport.width, state.viewport.y + state.viewport.height};
    }
    const auto c0 = engine::shown_point_to_user(session, page, from);
    const auto c1 = engine::shown_point_to_user(session, page, to);
    if (!c0 || !c1) {
        state.message = c0 ? c1.error() : c0.error();
        return std::nullopt;
    }
    engine::edits::SetMeasurementScale edit;
    edit.name = state.viewport_name;
    edit.scale = *scale;
    edit.page = page;
    // Shown y runs down and user y runs up, so the converted corners can come out in either order.
    // On a page 200 by 100, the rectangle 0, 0, 50, 40 gives the corners (0, 100) and (50, 60),
    // sorted here to 0, 60, 50, 100.
    edit.area = {std::min(c0->x, c1->x), std::min(c0->y, c1->y), std::max(c0->x, c1->x),
                 std::max(c0->y, c1->y)};
    return engine::DocumentEdit(std::move(edit));
}

void show_measure_tool(const MeasurePanelScope& scope) {
    Documents& documents = scope.documents;
    // The index is checked against the tabs as well, since it is used to reach into them below.
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) {
        wrapped("Open a PDF to measure it.");
        return;
    }
    const std::size_t tab_index = *documents.active_tab;
    DocumentTab& tab = documents.tabs[tab_index];
    MeasureToolState& state = tool_record<CommentTabRecord>(tab).measure;
    PanelChoices choices;
    kind_row(scope.workspace, choices);
    const engine::Session* session = session_of(documents, tab.document_id);
    // Without a session only the row of kinds is drawn, and choosing one still works.
    if (session) {
        // Both run before the widgets that show their results, so a new edit or page is on screen
        // in the same frame.
        refresh_saved(state, *session);
        fill_scale_fields(state, *session, tab.view.current_page, scope.units);
        wrapped(
            "Click vertices. Enter or double-click finishes a perimeter or area. Click the "
            "first point to close an area.");
        wrapped("Shift constrains to 45 degrees. Backspace removes a vertex. Escape cancels.");
        information(state);
        text_row("Label", "label", state.label, 130, 128);
        snapping(state);
        // A scale is stored in the document, so applying it takes a readable document and the
        // permission to add comments.
        drawing_scale(state, session->document && engine::can_add_comments(*session), choices);
        saved_list(state, choices);
        if (fitted_button(label_of("Export measurements as CSV", "export")))
            choices.export_csv = true;
    }
    // Last on purpose: choices.measurement points into the list that was just drawn.
    end_of_frame(scope, tab_index, session, choices);
}

}  // namespace ts::ui
