/*
 * Draws the ImGui controls that change a form field's look and place, writing straight into the
 * values passed by reference. borders_and_colors_grid and field_position_grid add rows to a table
 * the caller must already have begun. A colour row goes through color_entry_row to
 * optional_color_entry, which joins a checkbox and a swatch button over one optional colour. The
 * style list and the label of its drop-down read one name table, and the position entries go
 * through points_drag_field.
 */
#include "ui/forms/field_appearance_controls.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_rows.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr double kFieldCornerLimit = 14400;
// The order must match the numbering of forms::BorderStyle, since the code casts between index and
// enum both ways. The names stay English here and pass through tr() where they are drawn.
constexpr std::array<const char*, 5> kBorderStyleNames{"Solid", "Dashed", "Beveled", "Inset",
                                                       "Underline"};
constexpr std::array<std::uint32_t, 4> kRotations{0, 90, 180, 270};

std::string rotation_label(std::uint32_t degrees) { return std::to_string(degrees) + "°"; }

}  // namespace

bool points_drag_field(std::string_view id, double& value, double min, double max, float speed,
                       float width) {
    // ImGui edits a copy, so a refused entry leaves the caller's value as it was.
    double edited = value;
    ImGui::SetNextItemWidth(width);
    if (!ImGui::DragScalar(std::string(id).c_str(), ImGuiDataType_Double, &edited, speed, &min,
                           &max, "%.2f pt", ImGuiSliderFlags_AlwaysClamp))
        return false;
    // This test must come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand NaN back as the result.
    if (!std::isfinite(edited)) return false;
    value = std::clamp(edited, min, max);
    return true;
}

const char* border_style_label(forms::BorderStyle style) {
    const auto index = static_cast<std::size_t>(style);
    // A style number beyond the table, such as 5, shows as "Solid" instead of reading past the
    // end.
    return index < kBorderStyleNames.size() ? kBorderStyleNames[index] : kBorderStyleNames[0];
}

bool text_colour_button(std::string_view id, forms::Rgb& colour) {
    const Rgb01 shown{colour.red, colour.green, colour.blue};
    const auto chosen = colour_swatch_button(std::string(id).c_str(), shown, shown);
    if (chosen) colour = forms::Rgb{(*chosen)[0], (*chosen)[1], (*chosen)[2]};
    return chosen.has_value();
}

bool optional_color_entry(std::optional<forms::Rgb>& colour) {
    // The checkbox state is derived from the optional on every call, so picking a colour below
    // clears "No color" the next time the entry is drawn.
    bool none = !colour;
    bool changed = false;
    if (add_themed_checkbox(tr("No color"), none).clicked) {
        // Unticking needs some colour to hold, so it starts from a default Rgb until one is
        // picked.
        colour = none ? std::nullopt : std::optional<forms::Rgb>(forms::Rgb{});
        changed = true;
    }
    ImGui::SameLine();
    // Read after the checkbox, so the button already shows the new state in the same frame.
    std::optional<Rgb01> current;
    if (colour) current = Rgb01{colour->red, colour->green, colour->blue};
    if (const auto chosen = colour_swatch_button("##colour", current, current)) {
        colour = forms::Rgb{(*chosen)[0], (*chosen)[1], (*chosen)[2]};
        changed = true;
    }
    return changed;
}

bool color_entry_row(std::optional<forms::Rgb>& colour, int row) {
    ImGui::PushID("field-color");
    // Border and fill rows draw the same checkbox and "##colour" button; without the row number
    // their ImGui ids would clash.
    ImGui::PushID(row);
    const bool changed = optional_color_entry(colour);
    ImGui::PopID();
    ImGui::PopID();
    return changed;
}

void border_style_choices(forms::BorderStyle& style) {
    for (std::size_t i = 0; i < kBorderStyleNames.size(); ++i) {
        const auto value = static_cast<forms::BorderStyle>(i);
        if (ImGui::Selectable(imgui_label(tr(kBorderStyleNames[i])).c_str(), value == style))
            style = value;
    }
}

void borders_and_colors_grid(forms::FieldAppearance& appearance) {
    grid_row_label(tr("Border Color:"));
    color_entry_row(appearance.border_colour, 0);
    grid_row_label(tr("Fill Color:"));
    color_entry_row(appearance.fill_colour, 1);
    grid_row_label(tr("Line Thickness:"));
    ImGui::SetNextItemWidth(160.0f);
    if (ImGui::BeginCombo("##field-width",
                          imgui_text(tr(thickness_label(appearance.border_width))).c_str())) {
        line_thickness_choices(appearance.border_width);
        ImGui::EndCombo();
    }
    grid_row_label(tr("Line Style:"));
    ImGui::SetNextItemWidth(160.0f);
    if (ImGui::BeginCombo("##field-style",
                          imgui_text(tr(border_style_label(appearance.border_style))).c_str())) {
        border_style_choices(appearance.border_style);
        ImGui::EndCombo();
    }
}

void field_position_grid(FieldPropertiesState& state) {
    // One cell fills two columns, a label and its number field, so two cells complete a
    // four-column row.
    const auto cell = [](const char* label, const char* id, double& value, double min) {
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
        ImGui::TableNextColumn();
        points_drag_field(id, value, min, kFieldCornerLimit, 0.5f, 110.0f);
    };
    ImGui::TableNextRow();
    cell("Left:", "##field-left", state.x, -kFieldCornerLimit);
    cell("Bottom:", "##field-bottom", state.y, -kFieldCornerLimit);
    ImGui::TableNextRow();
    // The "-pt" ids keep these fields apart from the "##field-width" drop-down of the line
    // thickness.
    cell("Width:", "##field-width-pt", state.width, kSmallestFieldSide);
    cell("Height:", "##field-height-pt", state.height, kSmallestFieldSide);
}

void field_rotation_row(FieldPropertiesState& state) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Rotation:")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100.0f);
    // EndCombo may only follow a BeginCombo that returned true, hence the early return while the
    // list is closed.
    if (!ImGui::BeginCombo("##field-rotation", rotation_label(state.rotation).c_str())) return;
    for (const std::uint32_t degrees : kRotations) {
        if (ImGui::Selectable(rotation_label(degrees).c_str(), degrees == state.rotation))
            choose_field_rotation(state, degrees);
    }
    ImGui::EndCombo();
}

}  // namespace ts::ui
