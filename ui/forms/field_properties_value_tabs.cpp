/*
 * Draws two dialog tabs in immediate mode and writes clicks straight into the dialog's state. The
 * variant in the validation or the calculation is itself the record of which radio button is
 * chosen, so there is no separate selection to keep in step. A click on another button replaces
 * the variant's value, which drops what the earlier choice held, and the controls below are drawn
 * from the value as it stands after the click. Pointers into a variant must therefore be fetched
 * again after a radio button has run.
 */
#include "ui/forms/field_properties_value_tabs.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "ui/forms/field_properties_tab_pieces.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

using forms::FieldCalculation;

// Indexed by the number of a CalcOp, so the order here must follow the enumeration's.
constexpr std::array<const char*, 5> kOperatorNames{"sum (+)", "product (x)", "average", "minimum",
                                                    "maximum"};
constexpr double kShownMissingFrom = 0;
constexpr double kShownMissingTo = 100;
constexpr float kFieldListMostHeight = 110.0f;
constexpr float kNotationWidth = 420.0f;

// A bound: its box, then its number, enabled while the box is ticked.
void range_bound(std::string_view label, const char* id, std::optional<double>& bound,
                 double shown_when_missing) {
    bool present = bound.has_value();
    if (add_themed_checkbox(tr(label), present).clicked)
        bound = present ? std::optional<double>(shown_when_missing) : std::nullopt;
    ImGui::SameLine();
    // A copy, so an absent bound can show its default without being stored.
    double shown = bound.value_or(shown_when_missing);
    ImGui::BeginDisabled(!bound);
    ImGui::SetNextItemWidth(100.0f);
    // Ctrl and a click lets a number be typed, so a value that is not finite is dropped and the
    // old bound stays.
    if (ImGui::DragScalar(id, ImGuiDataType_Double, &shown, 1.0f, nullptr, nullptr, "%.2f") &&
        bound && std::isfinite(shown))
        bound = shown;
    ImGui::EndDisabled();
}

}  // namespace

void choose_range_validation(forms::FieldValidation& validation) {
    // An existing range stays, so clicking the chosen button again does not turn -5 to 42 back
    // into 0 to 100.
    if (std::holds_alternative<forms::RangeValidation>(validation.value)) return;
    validation.value = forms::RangeValidation{kShownMissingFrom, kShownMissingTo};
}

void validation_range_row(std::optional<double>& from, std::optional<double>& to) {
    range_bound("From:", "##range-from", from, kShownMissingFrom);
    ImGui::SameLine(0.0f, 16.0f);
    range_bound("To:", "##range-to", to, kShownMissingTo);
}

const char* calculation_operator_name(forms::CalcOp op) {
    // An operator numbered 5 or more shows the last name, "maximum", instead of reading past the
    // array.
    return kOperatorNames[std::min<std::size_t>(static_cast<std::size_t>(op),
                                                kOperatorNames.size() - 1)];
}

void calculation_operator_row(forms::CalcOp& op) {
    ImGui::Indent(24.0f);
    ImGui::SetNextItemWidth(140.0f);
    if (ImGui::BeginCombo("##calc-op", imgui_text(tr(calculation_operator_name(op))).c_str())) {
        calculation_operator_choices(op);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("of the following fields:")).c_str());
    ImGui::Unindent(24.0f);
}

void calculation_operator_choices(forms::CalcOp& op) {
    for (std::size_t i = 0; i < kOperatorNames.size(); ++i) {
        const auto value = static_cast<forms::CalcOp>(i);
        if (ImGui::Selectable(imgui_label(tr(kOperatorNames[i])).c_str(), value == op)) op = value;
    }
}

void calculation_field_checklist(std::span<const std::string> candidates,
                                 std::vector<std::string>& fields) {
    // A form may hold many thousands of fields: only the visible rows are
    // drawn, each looked up in a set made once for the frame.
    const std::unordered_set<std::string_view> chosen(fields.begin(), fields.end());
    std::optional<std::size_t> toggled;
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(candidates.size()));
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const std::string& name = candidates[static_cast<std::size_t>(row)];
            bool ticked = chosen.contains(name);
            // The row number keeps the IDs apart when two candidates share a name.
            ImGui::PushID(row);
            if (add_themed_checkbox(name, ticked).clicked) toggled = static_cast<std::size_t>(row);
            ImGui::PopID();
        }
    }
    // Changed after the rows: the set views the names of the list.
    if (!toggled) return;
    // Refers to the candidates and not to fields, so it stays valid while fields changes. The set
    // is asked before the change, since erasing or appending can move the strings it views. From
    // A, C, A, B, unticking A leaves C, B.
    const std::string& name = candidates[*toggled];
    if (chosen.contains(name))
        std::erase(fields, name);
    else
        fields.push_back(name);
}

void validate_field_tab(FieldPropertiesState& state) {
    auto* range = std::get_if<forms::RangeValidation>(&state.validation.value);
    if (themed_radio_button(tr("Field value is not validated"), !range).clicked)
        state.validation.value = forms::FieldValidation::NotValidated{};
    if (themed_radio_button(tr("Field value is in range:"), range != nullptr).clicked)
        choose_range_validation(state.validation);
    // Fetched again: either button may have replaced the value the first pointer looked into.
    range = std::get_if<forms::RangeValidation>(&state.validation.value);
    if (!range) return;
    ImGui::Indent(24.0f);
    validation_range_row(range->min, range->max);
    ImGui::Unindent(24.0f);
}

void calculate_field_tab(FieldPropertiesState& state, const ThemePalette& palette) {
    FieldCalculation& calculation = state.calculation;
    if (themed_radio_button(tr("Value is not calculated"), calculation.is_none()).clicked)
        calculation.value = FieldCalculation::None{};
    const bool simple = std::holds_alternative<FieldCalculation::Simple>(calculation.value);
    // Without the test for simple, a click on the button already chosen would clear the operator
    // and the fields.
    if (themed_radio_button(tr("Value is the"), simple).clicked && !simple)
        calculation.value = FieldCalculation::Simple{};
    if (auto* sum = std::get_if<FieldCalculation::Simple>(&calculation.value)) {
        calculation_operator_row(sum->op);
        if (!state.other_field_names.empty()) {
            // The list is as tall as its rows plus 4, up to 110, and scrolls beyond that: at 25 a
            // row, three names take 79 and five are cut from 129 to 110.
            const float rows = ImGui::GetFrameHeightWithSpacing() *
                               static_cast<float>(state.other_field_names.size());
            ImGui::Indent(24.0f);
            if (ImGui::BeginChild("calc-fields",
                                  ImVec2(0.0f, std::min(kFieldListMostHeight, rows + 4.0f))))
                calculation_field_checklist(state.other_field_names, sum->fields);
            // ImGui requires EndChild even when BeginChild returned false.
            ImGui::EndChild();
            ImGui::Unindent(24.0f);
        }
    }
    const bool notation = std::holds_alternative<FieldCalculation::Simplified>(calculation.value);
    if (themed_radio_button(tr("Simplified field notation:"), notation).clicked && !notation)
        calculation.value = FieldCalculation::Simplified{};
    if (auto* typed = std::get_if<FieldCalculation::Simplified>(&calculation.value)) {
        ImGui::Indent(24.0f);
        hinted_multiline_box("##calc-notation", typed->expression,
                             ImVec2(kNotationWidth, ImGui::GetFrameHeight() * 2.5f),
                             "Price * Quantity", false);
        tab_note(tr("Field names with + - * / and parentheses; put \\ before spaces in names."),
                 palette.text_muted);
        ImGui::Unindent(24.0f);
    }
}

}  // namespace ts::ui
