/*
 * Draws the Rotate Pages dialog and keeps its choices in RotatePagesState. Opening it presets the
 * range end and the page choice from the active tab. After that each frame draws the title, the
 * grid of controls, a correction of the range and the buttons, in that order. The controls write
 * into the state at once, so Cancel does not bring back earlier values: `confirmed` alone tells
 * whether the choices are to be used. No page is turned here.
 */
#include "ui/dialogs/rotate_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "ui/dialogs/dialog_title.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/page_range_row.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// A turn is stored as its clockwise angle, so a quarter turn to the left is 270 and not -90.
struct Turn {
    std::int64_t degrees;
    std::string_view label;
};
constexpr std::array<Turn, 3> kTurns = {
    {{90, "Clockwise 90 degrees"}, {270, "Counterclockwise 90 degrees"}, {180, "180 degrees"}}};
// The position in this list is the value stored in the state: 0 for both, 1 for even, 2 for odd.
// Changing the order would change what a stored value means. The same holds for the orientations
// below.
constexpr std::array<std::string_view, 3> kParities = {"Even and Odd Pages", "Even Pages Only",
                                                       "Odd Pages Only"};
constexpr std::array<std::string_view, 3> kOrientations = {"Landscape and Portrait Pages",
                                                           "Landscape Pages", "Portrait Pages"};
constexpr float kComboWidth = 260.0f;

// Needs at least one label, since the last index is found by subtracting 1 from the size. A value
// past the end shows the last label, so 5 with three labels shows index 2, and it stays 5 until
// the user picks an entry.
void byte_combo(const char* id, std::uint8_t& value, std::span<const std::string_view> labels) {
    ImGui::SetNextItemWidth(kComboWidth);
    const std::string shown(tr(labels[std::min<std::size_t>(value, labels.size() - 1)]));
    // ImGui wants EndCombo only for a combo that is open, hence the early return.
    if (!fitted_combo(id, shown)) return;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (ImGui::Selectable(imgui_label(tr(labels[i])).c_str(), i == value))
            value = static_cast<std::uint8_t>(i);
    ImGui::EndCombo();
}

// Matches entries by angle and not by position. An angle that is not in the list, such as 0, reads
// as "Clockwise 90 degrees" while no entry is highlighted, and it is kept until one is picked.
void direction_combo(std::int64_t& degrees) {
    ImGui::SetNextItemWidth(kComboWidth);
    if (!fitted_combo("##rotate-dir", rotate_direction_text(degrees))) return;
    for (const Turn& turn : kTurns)
        if (ImGui::Selectable(imgui_label(tr(turn.label)).c_str(), turn.degrees == degrees))
            degrees = turn.degrees;
    ImGui::EndCombo();
}

void radio(std::string_view label, std::uint8_t& choice, std::uint8_t value) {
    if (themed_radio_button(tr(label), choice == value).clicked) choice = value;
}

// Shares the choice field with the All and Selection buttons, so the page choices exclude one
// another. A count of 0 is raised to 1 so that the range has a page to name.
void rotate_range_row(RotatePagesState& state, std::uint64_t page_count) {
    page_range_row(state.rotate_page_choice, state.rotate_from, state.rotate_to,
                   std::max<std::uint64_t>(page_count, 1), tr("From {from} to {to} of {pages}"), 2);
}

void rotate_pages_grid(RotatePagesState& state, std::uint64_t page_count) {
    // Pushed and popped outside the `if`, so the style stack stays balanced when the table is not
    // drawn. EndTable, in contrast, may run only when BeginTable returned true.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 4.0f));
    if (ImGui::BeginTable("rotate-pages", 2, ImGuiTableFlags_SizingFixedFit)) {
        grid_row_label(tr("Direction:"));
        direction_combo(state.rotate_degrees);
        grid_row_label(tr("Pages:"));
        radio("All", state.rotate_page_choice, 0);
        radio("Selection", state.rotate_page_choice, 1);
        rotate_range_row(state, page_count);
        grid_row_label(tr("Rotate:"));
        byte_combo("##rotate-parity", state.rotate_parity, kParities);
        grid_row_label("");
        byte_combo("##rotate-orient", state.rotate_orientation, kOrientations);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void rotate_footer(RotatePagesState& state, DialogFrame& frame) {
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    // The result is an index into `buttons`, so 0 is OK and 1 is Cancel. Without a click neither
    // flag is touched.
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    state.confirmed = *clicked == 0;
    frame.close_requested = true;
}

}  // namespace

std::string rotate_direction_text(std::int64_t degrees) {
    if (degrees == 180) return std::string(tr("180 degrees"));
    if (degrees == 270) return std::string(tr("Counterclockwise 90 degrees"));
    return std::string(tr("Clockwise 90 degrees"));
}

// Resets only the range end and the page choice. The range start, the direction and both filters
// stay as they were last left. Without an active tab nothing is opened.
void open_rotate_pages_dialog(const Documents& documents, Dialogs& dialogs, Requests& requests) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    RotatePagesState& state = dialogs.dialog_states.rotate_pages;
    state.rotate_to = std::max<std::uint64_t>(tab->view.page_count, 1);
    state.rotate_page_choice = tab->selected_pages.empty() ? 0 : 1;
    requests.dialog = DialogKind{Dialog::RotatePages, 0};
}

void draw_rotate_pages_dialog(RotatePagesState& state, const AreaScope& scope, DialogFrame& frame,
                              ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    dialog_title("Rotate Pages", palette);
    rotate_body(state, active_page_count(scope.documents), frame, palette);
}

void rotate_body(RotatePagesState& state, std::uint64_t page_count, DialogFrame& frame,
                 const ThemePalette&) {
    rotate_pages_grid(state, std::max<std::uint64_t>(page_count, 1));
    // Runs after the grid, which may just have changed the start, and before the buttons, so that
    // an OK in this same frame records an ordered range. From 8 to 5 becomes 8 to 8.
    state.rotate_to = std::max(state.rotate_to, state.rotate_from);
    vertical_gap(12.0f);
    rotate_footer(state, frame);
}

}  // namespace ts::ui
