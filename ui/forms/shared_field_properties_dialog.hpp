#pragma once
// The Shared Field Properties dialog: its frame, the tab strip, the grid of
// rows (a check box that says whether the row applies, the value's editor,
// enabled only while ticked, and "Mixed" where the fields disagree), the
// note under the grid and the OK and Cancel buttons.
#include <imgui.h>

#include <string>
#include <string_view>

#include "ui/forms/shared_field_properties.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

struct SharedDialogAnswer {
    bool ok = false;
    bool cancel = false;
};

SharedDialogAnswer shared_field_properties_ui(BulkFieldProperties& state,
                                              const ThemePalette& palette);

// "General", "Appearance" and, for text, choice or check fields, "Options".
void bulk_tab_strip(SharedTab& tab, bool all_text, bool all_choice, bool all_check);
// The grid "bulk-field-properties" of the current tab and its note.
void shared_properties_body(BulkFieldProperties& state, const ThemePalette& palette);
// The rows of the current tab, inside the grid.
void bulk_property_grid(BulkFieldProperties& state);
// "OK" (emphasised) and "Cancel"; which was clicked.
SharedDialogAnswer bulk_dialog_buttons();

// The third cell of a row: "Mixed" when the fields disagree, else empty.
void shared_mixed_cell(bool mixed);

// The row's editor in a region of its own, disabled unless the row is
// ticked; `edit` draws it on the value and gets whether it is enabled.
template <typename T, typename Edit>
void enabled_editor_scope(std::string_view id, bool checked, T& value, Edit&& edit) {
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::BeginGroup();
    ImGui::BeginDisabled(!checked);
    edit(checked, value);
    ImGui::EndDisabled();
    ImGui::EndGroup();
    ImGui::PopID();
}

// One grid row: the ticked box with the translated label, the editor,
// "Mixed" or nothing.
template <typename T, typename Edit>
void shared_property_row(std::string_view label, SharedProperty<T>& property, Edit&& edit) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::PushID(label.data(), label.data() + label.size());
    add_themed_checkbox(tr(label), property.checked, 3);
    ImGui::PopID();
    ImGui::TableNextColumn();
    enabled_editor_scope(label, property.checked, property.value, edit);
    ImGui::TableNextColumn();
    shared_mixed_cell(property.mixed);
}

void shared_colour_row(std::string_view label, SharedProperty<std::optional<forms::Rgb>>& property);
void shared_alignment_row(SharedProperty<std::int64_t>& property);
void shared_font_size_editor(SharedProperty<double>& property);

// The Tooltip row's one-line field, 280 points wide, any length.
void tooltip_row_editor(bool enabled, std::string& text);
// "Yes" or "No" under the row's label as id.
void yes_no_editor(std::string_view label, bool& value);

}  // namespace ts::ui
