/*
 * Draws the form fields as a clipped list of equally high lines and turns clicks into requests for
 * the caller. In each frame form_fields_panel_ui gathers its inputs and outputs in one struct of
 * references, draws the selection header in Prepare Form mode, fetches the lines from the cache
 * and draws the visible ones as headings or rows. Rows do not edit the document: they fill the
 * caller's optionals with an edit, a place to show or a properties request. The selection, in
 * contrast, is changed in place.
 */
#include "ui/panels/fields_tab.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "base/utf8.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/empty_state.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

using inspect::InspectFieldKind;

constexpr Color32 kFieldKindTint{142, 78, 230, 255};
constexpr FontId kFieldNameFont{13.0f};
constexpr FontId kFieldValueFont{11.5f};
constexpr FontId kFieldHeadingFont{12.5f, FontFamily::SemiBold};
constexpr FontId kFieldHintFont{12.0f};
// The longest value shown whole, counted in code points. A cut value has the same length: 17 of
// its own and the ellipsis.
constexpr std::size_t kFieldValueChars = 18;

// There is no default case, so compilers that check enum switches can report a new kind. Push
// buttons and other kinds share the square.
const char* field_kind_icon(InspectFieldKind kind) {
    switch (kind) {
        case InspectFieldKind::Text:
            return "text-cursor-input";
        case InspectFieldKind::CheckBox:
            return "check-circle-2";
        case InspectFieldKind::RadioButton:
            return "circle";
        case InspectFieldKind::ComboBox:
            return "chevron-down";
        case InspectFieldKind::ListBox:
            return "list";
        case InspectFieldKind::Signature:
            return "signature";
        case InspectFieldKind::PushButton:
        case InspectFieldKind::Other:
            break;
    }
    return "square";
}

// These are translation sources: field_row_tooltip looks them up in the "field type" context, so
// changing a word here also changes its lookup key.
const char* field_kind_name(InspectFieldKind kind) {
    switch (kind) {
        case InspectFieldKind::Text:
            return "Text";
        case InspectFieldKind::CheckBox:
            return "CheckBox";
        case InspectFieldKind::RadioButton:
            return "Radio";
        case InspectFieldKind::PushButton:
            return "PushButton";
        case InspectFieldKind::ComboBox:
            return "Combo";
        case InspectFieldKind::ListBox:
            return "List";
        case InspectFieldKind::Signature:
            return "Signature";
        case InspectFieldKind::Other:
            break;
    }
    return "Unknown";
}

// Lives for one call of form_fields_panel_ui. The struct is passed as const, yet its reference
// members still let the drawing functions write the selection and the requests.
struct FieldsTabFrame {
    const ThemePalette& palette;
    const engine::Session& session;
    bool prepare_mode = false;
    PrepareState& state;
    std::optional<NavRequest>& navigate;
    std::optional<engine::DocumentEdit>& document_edit;
    std::optional<SelectedWidget>& result;
};

void field_page_heading(const FieldsTabFrame& frame, const FieldPanelLine& line) {
    const std::vector<inspect::SummaryPage>& pages = frame.session.structure.inspected.pages;
    // A page index beyond the summary's pages is headed "Unplaced" as well, instead of reading
    // past the list.
    const std::string text =
        line.page && *line.page < pages.size()
            ? fill_placeholders(tr("Page {label}"), {{"label", pages[*line.page].label}})
            : std::string(tr("Unplaced"));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the full line even though the text is lower, since the clipper counts on equal
    // heights.
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, kFieldPanelLineHeight));
    // The heading sits at the foot of its line, 4 units under the row above.
    const float height = text_size(kFieldHeadingFont, text).y;
    draw_text(ImGui::GetWindowDrawList(), kFieldHeadingFont,
              ImVec2(at.x, at.y + kFieldPanelLineHeight - height - 4.0f),
              styled(frame.palette.text_secondary), text);
    // Adds the text to ImGui's log output; the call has no effect while logging is off.
    ImGui::LogText("%s\n", text.c_str());
}

// One arrow button of the field named `full_name`; true when clicked.
bool tab_order_arrow(const FieldsTabFrame& frame, const ImRect& box, const char* id,
                     std::string_view icon, std::string_view tooltip, std::string_view full_name) {
    // The id is the same in each row; the line number pushed by the caller makes it unique.
    const Response response = interact_rect(ImGui::GetID(id), box);
    // Every row has the same two arrows: the field's name tells them apart.
    record_widget(response, WidgetRole::Button,
                  [&] { return fmt::format("{}: {}", tr(tooltip), full_name); });
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), response);
    blend_theme_colors(ImGui::GetWindowDrawList(), frame.palette, anim.hover, anim.down, box, 4,
                       false);
    icon_image(ImRect(box.Min.x + 3, box.Min.y + 3, box.Max.x - 3, box.Max.y - 3), icon, 15.0f,
               frame.palette.icon);
    if (response.hovered) hover_tooltip(tr(tooltip));
    return response.clicked;
}

// The primary widget and the additional ones are kept apart, so both places must be searched.
bool row_selected(const PrepareState& state, const SelectedWidget& widget) {
    return state.selected == widget ||
           std::ranges::find(state.also_selected, widget) != state.also_selected.end();
}

// Draws one entry from left to right as icon, name, value and arrows, then handles the click. The
// order matters at the end: navigation works in both modes and for unmatched rows, so it comes
// before the return that leaves out everything but Prepare Form.
void field_row(const FieldsTabFrame& frame, const FieldPanelLine& line) {
    // The indices in `line` hold for the lists the lines were built from, so `line` must come from
    // field_panel_lines for this same session.
    const inspect::InspectField& entry = frame.session.structure.inspected.form_fields[line.entry];
    const std::vector<forms::FormField>& fields = *frame.session.form_fields;
    std::optional<SelectedWidget> widget;
    // Without a match there is no widget to select: such a row is drawn and can navigate, but is
    // never highlighted or added to the selection.
    if (line.field) widget = SelectedWidget{fields[*line.field].name, line.widget};
    const bool selected = widget && row_selected(frame.state, *widget);

    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImRect row(at, ImVec2(at.x + width, at.y + kFieldPanelLineHeight));
    ImGui::Dummy(row.GetSize());
    const Response response = interact_rect(ImGui::GetID("row"), row, true);
    record_widget(response, WidgetRole::Button, entry.full_name, selected_facts(selected));
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), response);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, frame.palette, anim.hover, anim.down, row, 6, selected);
    icon_image(ImRect(at.x + 8, at.y + 7, at.x + 24, at.y + 23), field_kind_icon(entry.kind), 15.0f,
               kFieldKindTint);

    // Unplaced entries get no arrows, even in Prepare Form mode.
    const bool arrows = frame.prepare_mode && entry.page_index.has_value();
    const float centre_y = at.y + kFieldPanelLineHeight / 2;
    float value_width = 0;
    if (entry.value) {
        const std::string shown = field_row_value(*entry.value);
        const ImVec2 size = text_size(kFieldValueFont, shown);
        value_width = size.x;
        // The value ends 64 units from the right edge when there are arrows, 9 units clear of the
        // upper arrow's box, whose left side is at 44 + 11 = 55.
        const float right = row.Max.x - (arrows ? 64.0f : 8.0f);
        draw_text(list, kFieldValueFont, ImVec2(right - size.x, centre_y - size.y / 2),
                  styled(frame.palette.text_muted), shown);
    }
    const float arrow_room = arrows ? 56.0f : 0.0f;
    // The name takes what is left. In a row 360 wide with arrows and a value 40 wide that is 360 -
    // 32 - 40 - 56 - 16 = 216, so the name ends at 248 and the value starts at 256. The clamp
    // covers panels too narrow for any name.
    elide_text(list, ImVec2(at.x + 32, centre_y), entry.full_name, kFieldNameFont,
               frame.palette.text_primary,
               std::max(0.0f, width - 32 - value_width - arrow_room - 16));
    ImGui::LogText("%s\n", entry.full_name.c_str());

    bool arrow_hovered = false;
    if (arrows) {
        const auto box = [&](float from_right) {
            const ImVec2 centre(row.Max.x - from_right, centre_y);
            return ImRect(ImVec2(centre.x - 11, centre.y - 11),
                          ImVec2(centre.x + 11, centre.y + 11));
        };
        // The boxes are 22 wide and measured by their centres from the right edge: one covers 55
        // to 33, the other 31 to 9, which leaves 2 units between them.
        const ImRect up = box(44.0f);
        const ImRect down = box(20.0f);
        // Direction 1 moves the field earlier and 0 moves it later. The edit is only requested
        // here, so the lines being drawn stay as they are.
        if (tab_order_arrow(frame, up, "earlier", "chevron-up", "Earlier in tab order",
                            entry.full_name))
            frame.document_edit = engine::edits::MoveFieldInTabOrder{entry.full_name, 1};
        if (tab_order_arrow(frame, down, "later", "chevron-down", "Later in tab order",
                            entry.full_name))
            frame.document_edit = engine::edits::MoveFieldInTabOrder{entry.full_name, 0};
        // The pointer is tested against the boxes directly, so that over an arrow the arrow's own
        // tooltip shows and not the row's as well.
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        arrow_hovered = up.Contains(mouse) || down.Contains(mouse);
    }
    if (response.hovered && !arrow_hovered) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
        hover_tooltip(field_row_tooltip(entry));
    }
    if (!response.clicked) return;
    // Both clicks of a double click pass here, so opening the properties also shows the field on
    // its page.
    if (entry.page_index && entry.rect)
        frame.navigate = nav::PageRect{*entry.page_index, *entry.rect};
    if (!frame.prepare_mode || !widget) return;
    const ImGuiIO& io = ImGui::GetIO();
    const bool additive = io.KeyShift || io.KeyCtrl || io.KeySuper;
    // The release of a double click's second press opens the properties.
    if (io.MouseClickedLastCount[ImGuiMouseButton_Left] == 2 && !additive) {
        if (!selected) {
            frame.state.selected = *widget;
            frame.state.also_selected.clear();
        }
        frame.result = *widget;
        return;
    }
    toggle_field_selection(frame.state, *widget, additive);
}

// Runs before the rows, so the count it shows does not yet include a click handled later in the
// same frame.
void prepare_header(const FieldsTabFrame& frame) {
    panel_label(kFieldHintFont, frame.palette.text_secondary,
                tr("Tab order: move a field with its arrows."));
    panel_label(kFieldHintFont, frame.palette.text_secondary,
                tr("Shift- or Ctrl/Command-click to select several fields."));
    field_selection_summary(frame.state, frame.result);
}

}  // namespace

// Walks the text by code points, so a multi-byte character is never split. For "nineteen
// characters" the cut is noted after the 17th character, "nineteen characte", and the 19th proves
// the text too long. With exactly 18 the loop ends first and the value is returned whole. The scan
// stops at the 19th, however long the value is.
std::string field_row_value(std::string_view value) {
    std::size_t at = 0;
    std::size_t count = 0;
    std::size_t cut = 0;  // byte length of the first 17 characters
    while (at < value.size()) {
        base::next_code_point(value, at);
        ++count;
        if (count == kFieldValueChars - 1) cut = at;
        if (count > kFieldValueChars) return std::string(value.substr(0, cut)) + "\u2026";
    }
    return std::string(value);
}

// The kind is translated by itself and then put into the translated pattern, as in "CheckBox
// field". The script note goes on a line of its own.
std::string field_row_tooltip(const inspect::InspectField& entry) {
    std::string text = fill_placeholders(tr("{kind} field"),
                                         {{"kind", std::string(tr_ctx("field type", field_kind_name(entry.kind)))}});
    if (entry.alternate_name) text += " - " + *entry.alternate_name;
    if (entry.has_actions) text += fmt::format("\n{}", tr("Has JavaScript actions (run in M6)"));
    return text;
}

void field_selection_summary(const PrepareState& state, std::optional<SelectedWidget>& request) {
    const std::size_t count = selected_field_names(state).size();
    // Lowers the text to the height of the button's label beside it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(
        fill_placeholders(tr("{n} selected"), {{"n", std::to_string(count)}}).c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(count == 0);
    // The button comes first in the condition because it must be drawn in any case; the second
    // part protects the dereference when there is no primary widget.
    if (fitted_button(tr("Properties…")) && state.selected) request = *state.selected;
    ImGui::EndDisabled();
}

std::optional<SelectedWidget> form_fields_panel_ui(
    const ThemePalette& palette, FieldsPanelCache& cache, const engine::Session& session,
    bool prepare_mode, PrepareState& state, std::optional<NavRequest>& navigate,
    std::optional<engine::DocumentEdit>& document_edit) {
    // Returns before the header, so a document without fields shows neither hints nor the
    // selection bar, even in Prepare Form mode.
    if (session.structure.inspected.form_fields.empty()) {
        empty_state_block(palette, "text-cursor-input", "This document has no form fields.");
        return std::nullopt;
    }
    std::optional<SelectedWidget> result;
    // Holds a reference to `result`, which therefore has to be declared before it and returned
    // after the last row is drawn.
    const FieldsTabFrame frame{palette,  session,       prepare_mode, state,
                               navigate, document_edit, result};
    if (prepare_mode) prepare_header(frame);
    // Kept alive for the frame even if an edit replaces the cache's list.
    const std::shared_ptr<const FieldPanelLines> lines = field_panel_lines(cache, session);
    // No line height is given, so the clipper measures the first line and assumes the same for the
    // rest. Headings and rows must both keep to kFieldPanelLineHeight, or scrolling would show the
    // wrong lines.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(lines->size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const FieldPanelLine& line = (*lines)[static_cast<std::size_t>(i)];
            // The index in the whole list, not in the visible part, so a row keeps its ids while
            // the list scrolls.
            ImGui::PushID(i);
            if (line.heading)
                field_page_heading(frame, line);
            else
                field_row(frame, line);
            ImGui::PopID();
        }
    }
    clipper.End();
    return result;
}

}  // namespace ts::ui
