/*
 * Draws the dialog afresh in each frame from the caller's state and writes ticks, values and the
 * chosen tab straight back into it, so the same state object has to live from frame to frame.
 * shared_field_properties_ui draws the heading, then the tab strip, which settles the current tab,
 * then a child page with that tab's grid and note, and last the error and the footer. The all_
 * flags decide which rows and tabs appear. Nothing is applied to the document here: a click in the
 * footer goes back to the caller as the answer.
 */
#include "ui/forms/shared_field_properties_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/forms/field_appearance_controls.hpp"
#include "ui/forms/field_options_controls.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/prepare/field_property_editors.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// The page keeps this height on every tab, so switching tabs does not move the footer.
constexpr float kSharedBodyHeight = 340.0f;
constexpr float kSharedEditorWidth = 160.0f;
// Indexed by the numeric value of forms::FieldFont, and a list index is cast back to it, so the
// order here must match the enum.
constexpr std::array<const char*, 3> kSharedFontNames{"Helvetica", "Times Roman", "Courier"};
constexpr std::array<const char*, 3> kSharedAlignments{"Left", "Center", "Right"};

std::string shared_label(std::string_view source) { return std::string(tr(source)); }

// A value outside 0 to 2 is shown as "Left" and is not changed: 2 gives "Right", while 3 and -1
// both give index 0.
const char* shared_alignment_name(std::int64_t alignment) {
    return kSharedAlignments[alignment >= 0 && alignment < 3 ? alignment : 0];
}

void shared_font_row(BulkFieldProperties& state) {
    // Unticked, the closed combo shows font_label, which can say things the enum can't, such as
    // "Mixed" or "Custom font"; ticked, it shows the font that OK would apply.
    const std::string closed =
        state.font.checked
            ? shared_label(kSharedFontNames[static_cast<std::size_t>(state.font.value)])
            : shared_label(state.font_label);
    shared_property_row("Font:", state.font, [&](bool, forms::FieldFont& font) {
        ImGui::SetNextItemWidth(kSharedEditorWidth);
        if (!ImGui::BeginCombo("##bulk-font", closed.c_str())) return;
        for (std::size_t i = 0; i < kSharedFontNames.size(); ++i) {
            const auto value = static_cast<forms::FieldFont>(i);
            if (ImGui::Selectable(imgui_label(tr(kSharedFontNames[i])).c_str(), value == font))
                font = value;
        }
        ImGui::EndCombo();
    });
}

void general_rows(BulkFieldProperties& state) {
    shared_property_row("Tooltip:", state.tooltip,
                        [](bool enabled, std::string& text) { tooltip_row_editor(enabled, text); });
    // The pointers let one loop edit three separate properties in place. The label doubles as the
    // combo's id, so it has to differ from row to row.
    for (auto [label, property] :
         {std::pair{"Read Only", &state.read_only}, std::pair{"Required", &state.required},
          std::pair{"Locked", &state.locked}}) {
        shared_property_row(label, *property,
                            [label = label](bool, bool& value) { yes_no_editor(label, value); });
    }
}

void appearance_rows(BulkFieldProperties& state) {
    // Without all_font these rows are not drawn, so the user can't tick them.
    if (state.all_font) {
        shared_font_size_editor(state.font_size);
        shared_font_row(state);
        shared_property_row("Text Color:", state.text_colour, [](bool, forms::Rgb& colour) {
            text_colour_button("##bulk-text-colour", colour);
        });
    }
    shared_colour_row("Border Color:", state.border_colour);
    shared_colour_row("Fill Color:", state.fill_colour);
    shared_property_row("Line Thickness:", state.border_width, [](bool, double& width) {
        points_drag_field("##bulk-width", width, 0, 12, 0.25f, kSharedEditorWidth);
    });
    shared_property_row("Line Style:", state.border_style, [](bool, forms::BorderStyle& style) {
        ImGui::SetNextItemWidth(kSharedEditorWidth);
        if (!ImGui::BeginCombo("##bulk-style", imgui_text(tr(border_style_label(style))).c_str()))
            return;
        border_style_choices(style);
        ImGui::EndCombo();
    });
}

void options_rows(BulkFieldProperties& state) {
    if (state.all_text || state.all_choice) shared_alignment_row(state.alignment);
    if (state.all_text) {
        shared_property_row("Multi-line", state.multiline,
                            [](bool, bool& value) { yes_no_editor("Multi-line", value); });
        shared_property_row("Character limit:", state.max_len, [](bool, std::uint64_t& limit) {
            // DragScalar takes its bounds by pointer and reads them as the type named in the call,
            // so both must be 64-bit unsigned like the limit.
            const std::uint64_t low = 0;
            const std::uint64_t high = 1'000'000;
            ImGui::SetNextItemWidth(kSharedEditorWidth);
            ImGui::DragScalar("##bulk-max-len", ImGuiDataType_U64, &limit, 0.25f, &low, &high,
                              "%llu", ImGuiSliderFlags_AlwaysClamp);
            // The slider clamps what the user edits; this also lowers a limit that came in too
            // high, so 2,000,000 becomes 1,000,000 as soon as the row is drawn, ticked or not.
            limit = std::min(limit, high);
        });
    }
    if (state.all_check) {
        shared_property_row("Button Style:", state.check_style, [](bool, forms::CheckStyle& style) {
            ImGui::SetNextItemWidth(kSharedEditorWidth);
            if (!ImGui::BeginCombo("##bulk-check-style",
                                   imgui_text(tr(check_style_name(style))).c_str()))
                return;
            check_style_choices(style);
            ImGui::EndCombo();
        });
    }
    // SharedFlag is not a SharedProperty, so the steps of shared_property_row are repeated here.
    // The combo edits the Yes or No as shown; mask and invert play no part in drawing.
    for (SharedFlag& row : state.flags) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::PushID(row.label.c_str());
        add_themed_checkbox(tr(row.label), row.checked, 3);
        ImGui::PopID();
        ImGui::TableNextColumn();
        // Reads the tick after the box was drawn, so the editor follows a click within the same
        // frame.
        enabled_editor_scope(row.label, row.checked, row.value,
                             [&](bool, bool& value) { yes_no_editor(row.label, value); });
        ImGui::TableNextColumn();
        shared_mixed_cell(row.mixed);
    }
}

// Gives the untranslated text, which the caller translates, or null when the tab has no note for
// these fields.
const char* shared_tab_note(const BulkFieldProperties& state) {
    switch (state.tab) {
        case SharedTab::General:
            return "To change locked fields, also set Locked to No.";
        case SharedTab::Appearance:
            return state.all_font ? "Font size 0 uses automatic sizing." : nullptr;
        case SharedTab::Options:
            return state.all_text
                       ? "Character limit 0 means no limit. A comb of characters needs a limit."
                       : nullptr;
    }
    return nullptr;
}

}  // namespace

void shared_mixed_cell(bool mixed) {
    ImGui::AlignTextToFramePadding();
    // The temporary string lives until the end of the full expression, so its pointer stays valid
    // during the call.
    ImGui::TextUnformatted(mixed ? imgui_text(tr("Mixed")).c_str() : "");
}

void tooltip_row_editor(bool enabled, std::string& text) {
    // Inside a row the surrounding scope has already disabled the editor; nesting a second one
    // with the same flag is harmless and makes this function work alone too.
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(280.0f);
    ImGui::InputText("##tooltip", &text);
    ImGui::EndDisabled();
}

void yes_no_editor(std::string_view label, bool& value) {
    // The id comes from the untranslated label, so it stays the same in every language, and "##"
    // keeps ImGui from showing it.
    const std::string id = "##" + std::string(label);
    ImGui::SetNextItemWidth(kSharedEditorWidth);
    if (!ImGui::BeginCombo(id.c_str(), imgui_text(tr(value ? "Yes" : "No")).c_str())) return;
    if (ImGui::Selectable(imgui_label(tr("Yes")).c_str(), value)) value = true;
    if (ImGui::Selectable(imgui_label(tr("No")).c_str(), !value)) value = false;
    ImGui::EndCombo();
}

void shared_colour_row(std::string_view label,
                       SharedProperty<std::optional<forms::Rgb>>& property) {
    // An empty optional is a value of its own here, meaning no colour, and differs from leaving
    // the row unticked.
    shared_property_row(label, property, [](bool, std::optional<forms::Rgb>& colour) {
        optional_color_entry(colour);
    });
}

void shared_alignment_row(SharedProperty<std::int64_t>& property) {
    shared_property_row("Alignment:", property, [](bool, std::int64_t& alignment) {
        ImGui::SetNextItemWidth(kSharedEditorWidth);
        if (!ImGui::BeginCombo("##bulk-align",
                               imgui_text(tr(shared_alignment_name(alignment))).c_str()))
            return;
        alignment_choices(alignment);
        ImGui::EndCombo();
    });
}

void shared_font_size_editor(SharedProperty<double>& property) {
    shared_property_row("Font Size:", property, [](bool, double& size) {
        points_drag_field("##bulk-font-size", size, 0, 100, 0.25f, kSharedEditorWidth);
    });
}

void bulk_tab_strip(SharedTab& tab, bool all_text, bool all_choice, bool all_check) {
    const bool options = all_text || all_choice || all_check;
    // A hidden tab can't stay current: with no text, choice or check fields, Options falls back to
    // General before the strip is drawn.
    if (!options && tab == SharedTab::Options) tab = SharedTab::General;
    const std::array<std::pair<SharedTab, const char*>, 3> tabs{
        std::pair{SharedTab::General, "General"}, std::pair{SharedTab::Appearance, "Appearance"},
        std::pair{SharedTab::Options, "Options"}};
    std::vector<SharedTab> shown;
    std::vector<std::string_view> labels;
    std::size_t selected = tabs.size();
    for (const auto& [value, label] : tabs) {
        if (value == SharedTab::Options && !options) continue;
        if (value == tab) selected = shown.size();
        shown.push_back(value);
        labels.push_back(tr(label));
    }
    // The click is an index into the tabs shown, not into the full list, so it is looked up in
    // `shown`. Without Options that list is General, Appearance, and a click on 1 gives
    // Appearance.
    if (const auto clicked = toggle_text_tabs(labels, selected)) tab = shown[*clicked];
}

void bulk_property_grid(BulkFieldProperties& state) {
    switch (state.tab) {
        case SharedTab::General:
            general_rows(state);
            return;
        case SharedTab::Appearance:
            appearance_rows(state);
            return;
        case SharedTab::Options:
            options_rows(state);
            return;
    }
}

void shared_properties_body(BulkFieldProperties& state, const ThemePalette& palette) {
    // The padding has to be in place before BeginTable and stay through the rows. It is popped
    // even when the table is not drawn, whereas EndTable belongs to a successful BeginTable alone.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8.0f, 5.0f));
    if (ImGui::BeginTable("bulk-field-properties", 3, ImGuiTableFlags_SizingFixedFit)) {
        bulk_property_grid(state);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    vertical_gap(8.0f);
    if (const char* note = shared_tab_note(state)) card_text(tr(note), {}, palette.text_secondary);
}

SharedDialogAnswer bulk_dialog_buttons() {
    SharedDialogAnswer answer;
    // Button 0 is OK and 1 is Cancel; with no click both stay false.
    if (const auto clicked = ok_cancel_footer(true)) {
        answer.ok = *clicked == 0;
        answer.cancel = *clicked == 1;
    }
    return answer;
}

SharedDialogAnswer shared_field_properties_ui(BulkFieldProperties& state,
                                              const ThemePalette& palette) {
    card_text(tr("Shared Field Properties"), semibold_font(18.0f), palette.text_primary);
    card_text(
        fill_placeholders(tr("{n} fields selected"), {{"n", std::to_string(state.names.size())}}),
        {}, palette.text_primary);
    card_text(tr("Only checked properties will change. Mixed means the selected fields have "
                 "different values."),
              {}, palette.text_secondary);
    vertical_gap(8.0f);
    // Runs before the page, so a clicked tab's rows appear in the same frame.
    bulk_tab_strip(state.tab, state.all_text, state.all_choice, state.all_check);
    ImGui::Separator();
    vertical_gap(6.0f);
    if (ImGui::BeginChild("shared-field-properties-page", ImVec2(0.0f, kSharedBodyHeight)))
        shared_properties_body(state, palette);
    // EndChild is due whatever BeginChild returned, unlike EndCombo and EndTable.
    ImGui::EndChild();
    if (state.error) {
        vertical_gap(8.0f);
        card_text(tr(*state.error), {}, palette.text_primary);
    }
    vertical_gap(6.0f);
    return bulk_dialog_buttons();
}

}  // namespace ts::ui
