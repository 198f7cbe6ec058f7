/*
 * Draws the ImGui rows that edit a form field's options: check style, alignment, choice items with
 * their default, character limit and comb. The functions keep no state of their own; they change
 * the caller's values through references in the frame the user acts. Combo rows leave their list
 * to a separate choices function, which can also be called without the combo around it. Item
 * buttons merely record a request, which is carried out once the rows are drawn.
 */
#include "ui/forms/field_options_controls.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "ui/forms/field_properties_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/prepare/field_property_editors.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr std::array<const char*, 6> kCheckStyleNames{"Check",   "Circle", "Cross",
                                                      "Diamond", "Square", "Star"};

std::string option_label(std::string_view source) { return std::string(tr(source)); }

void option_row_label(std::string_view source) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(source)).c_str());
    ImGui::SameLine();
}

// Both rows edit the one limit with their own ranges: the number shown is
// held in the row's range, but only the user's own change is stored, so a
// disabled row or a limit read from the file outside the range stays.
void field_limit_number(bool enabled, std::string_view id, std::uint64_t& value, std::uint64_t min,
                        std::uint64_t max) {
    std::uint64_t shown = value;
    ImGui::BeginDisabled(!enabled);
    unsigned_drag_field(id, shown, min, max, 90.0f);
    // Asks about the item drawn last, so nothing may be drawn between the number and this line. A
    // stored 20000 in a row that ends at 10000 thus stays 20000 until the user changes the number.
    if (enabled && ImGui::IsItemEdited()) value = shown;
    ImGui::EndDisabled();
}

}  // namespace

// Call right after drawing the input, as it asks about the last item. It holds for the single
// frame in which the input loses focus; leaving by Tab or a click does not count, and `false`
// ignores key repeat.
bool item_left_with_enter() {
    return ImGui::IsItemDeactivated() &&
           (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));
}

const char* check_style_name(forms::CheckStyle style) {
    const auto index = static_cast<std::size_t>(style);
    // A style outside the table is named "Check", but no row of the choices is then marked as
    // selected.
    return index < kCheckStyleNames.size() ? kCheckStyleNames[index] : kCheckStyleNames[0];
}

void check_style_row(forms::FieldKind kind, forms::CheckStyle& style) {
    option_row_label(kind == forms::FieldKind::CheckBox ? "Check Box Style:" : "Button Style:");
    ImGui::SetNextItemWidth(160.0f);
    // ImGui wants EndCombo only when BeginCombo returned true, hence the early return for a closed
    // list.
    if (!ImGui::BeginCombo("##check-style", imgui_text(tr(check_style_name(style))).c_str()))
        return;
    check_style_choices(style);
    ImGui::EndCombo();
}

void check_style_choices(forms::CheckStyle& style) {
    for (std::size_t i = 0; i < kCheckStyleNames.size(); ++i) {
        const auto value = static_cast<forms::CheckStyle>(i);
        if (ImGui::Selectable(imgui_label(tr(kCheckStyleNames[i])).c_str(), value == style))
            style = value;
    }
}

void choice_alignment_row(std::int64_t& alignment) { alignment_combo(alignment); }

void new_item_row(std::vector<std::string>& items, std::string& new_item) {
    option_row_label("Item:");
    ImGui::SetNextItemWidth(240.0f);
    ImGui::InputText("##new-item", &new_item);
    // Read before "Add" is drawn, because the button then becomes the last item.
    const bool entered = item_left_with_enter();
    ImGui::SameLine();
    // Kept apart from the test below: inside `entered || ...` the button would not be drawn in the
    // frame Enter is pressed.
    const bool clicked = dialog_button(tr("Add"), false).clicked;
    if (entered || clicked) add_choice_item(items, new_item);
}

void choice_default_row(const std::vector<std::string>& items, std::string& default_value) {
    option_row_label("Default:");
    // An empty default stands for "(none)". Item texts are the user's own and are shown
    // untranslated.
    const std::string shown = default_value.empty() ? option_label("(none)") : default_value;
    ImGui::SetNextItemWidth(240.0f);
    if (!ImGui::BeginCombo("##choice-default", shown.c_str())) return;
    choice_default_choices(items, default_value);
    ImGui::EndCombo();
}

void choice_default_choices(const std::vector<std::string>& items, std::string& default_value) {
    if (ImGui::Selectable(imgui_label(tr("(none)")).c_str(), default_value.empty()))
        default_value.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Two items may have the same text; the index keeps their ImGui IDs apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(items[i].c_str(), items[i] == default_value) &&
            items[i] != default_value)
            default_value = items[i];
        ImGui::PopID();
    }
}

// Leaves the list alone and records the index in one of the two requests, so the caller can finish
// drawing its rows first.
void item_row_buttons(const std::string& item_text, std::size_t index,
                      std::optional<std::size_t>& delete_request,
                      std::optional<std::size_t>& move_up_request) {
    ImGui::PushID(static_cast<int>(index));
    // "Delete" first, so it stands in one column on every row.
    // The row's column of buttons: "Delete", then "Up" beside it.
    const float room = ImGui::GetContentRegionAvail().x;
    // The first row has no "Up", so "Delete" may use the full room there; with 120 available it
    // gets 60 on the other rows.
    if (fitted_small_button(option_label("Delete"), index > 0 ? room * 0.5f : room))
        delete_request = index;
    // Has to come before "Up" is drawn, or the tooltip would belong to that button.
    if (ImGui::IsItemHovered())
        hover_tooltip(fill_placeholders(tr("Delete {o}"), {{"o", item_text}}));
    if (index > 0) {
        ImGui::SameLine();
        if (fitted_small_button(option_label("Up"))) move_up_request = index;
    }
    ImGui::PopID();
}

void choice_item_rows(std::vector<std::string>& items) {
    std::optional<std::size_t> delete_request, move_up_request;
    // Measured once before the loop, so the buttons of all rows start in the same column.
    const float right = ImGui::GetContentRegionAvail().x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(items[i].c_str());
        // With 400 available the buttons start at 280. Below 120 the offset becomes 0, which ImGui
        // takes as directly after the text.
        ImGui::SameLine(std::max(0.0f, right - 120.0f));
        item_row_buttons(items[i], i, delete_request, move_up_request);
    }
    // Applied after the loop, since erasing inside it would shift the items still to be drawn. One
    // change is made per frame, and deleting goes before moving.
    if (delete_request && *delete_request < items.size()) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*delete_request));
    } else if (move_up_request && *move_up_request > 0 && *move_up_request < items.size()) {
        // A request for index 2 swaps items 2 and 1.
        std::swap(items[*move_up_request], items[*move_up_request - 1]);
    }
}

void character_limit_row(bool& has_max_length, std::uint64_t& max_length) {
    ImGui::AlignTextToFramePadding();
    add_themed_checkbox(tr("Limit of"), has_max_length);
    ImGui::SameLine();
    // Drawn after the check box, so the number follows its new state in the same frame.
    field_limit_number(has_max_length, "limit", max_length, 0, 10000);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("characters")).c_str());
}

void comb_row(bool& multiline, bool& has_max_length, std::uint64_t& max_length,
              std::uint32_t& flags) {
    field_flag_checkbox(flags, forms::kFlagComb, false, tr("Comb of"));
    // The order matters: the check box may change the flags, the rules then bring the limit and
    // flags into line, and after that the comb bit is read to enable the number.
    keep_comb_rules(multiline, has_max_length, max_length, flags);
    const bool comb = (flags & forms::kFlagComb) != 0;
    ImGui::SameLine();
    // Shares max_length with the limit row but starts at 1: a stored 0 is shown as 1 here and
    // remains 0 until edited.
    field_limit_number(comb, "comb", max_length, 1, 500);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("characters")).c_str());
}

}  // namespace ts::ui
