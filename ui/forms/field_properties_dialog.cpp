/*
 * Draws the whole Field Properties dialog with ImGui, anew in each frame, and writes what the user
 * does straight into the caller's FieldPropertiesState. field_properties_dialog_ui runs from top
 * to bottom: title, tab strip, lock notice, the page in a scrolling child window, the "Locked" box
 * and the footer. The page goes through field_properties_body_ui, which picks one tab function by
 * state.tab; the Options tab then branches on the field's kind. Enter in the name travels back up
 * through the page's confirm_request reference and joins the OK button in the returned answer. The
 * order of drawing matters, since a control drawn later already sees what an earlier one changed
 * in the same frame.
 */
#include "ui/forms/field_properties_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/forms/field_appearance_controls.hpp"
#include "ui/forms/field_options_controls.hpp"
#include "ui/forms/field_properties_actions_tab.hpp"
#include "ui/forms/field_properties_format_tab.hpp"
#include "ui/forms/field_properties_tab_pieces.hpp"
#include "ui/forms/field_properties_value_tabs.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/prepare/field_property_editors.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

using forms::FieldKind;

// A fixed height, so that the "Locked" box and the footer do not jump when another tab is
// selected.
constexpr float kFieldPageHeight = 380.0f;
constexpr float kItemListHeight = 140.0f;
// Indexed by the numeric value of forms::FieldFont, and the index is cast back on selection, so
// the order here must match that enumeration.
constexpr std::array<const char*, 3> kFieldFontNames{"Helvetica", "Times Roman", "Courier"};
// Bits of the Options tab's check boxes.
constexpr std::uint32_t kDoNotScroll = 0x800000;
// One bit with two meanings, told apart by the field's kind: rich text for a text field, selection
// in unison for radio buttons.
constexpr std::uint32_t kRichTextOrUnison = 0x2000000;
constexpr std::uint32_t kDoNotSpellCheck = 0x400000;
constexpr std::uint32_t kCommitOnSelection = 0x4000000;

void general_field_tab(const FieldPropertiesPage& page) {
    FieldPropertiesState& state = page.state;
    if (begin_field_grid("field-general", 2, 10.0f)) {
        general_properties_grid(state.name, state.tooltip, page.confirm_request);
        end_field_grid();
    }
    vertical_gap(12.0f);
    section_heading("Common Properties");
    add_themed_checkbox(tr("Read Only"), state.read_only);
    add_themed_checkbox(tr("Required"), state.required);
}

// A size of 0 stands for automatic, so the check box has no state of its own and is derived from
// the number in each frame.
void font_size_cell(double& font_size) {
    bool automatic = font_size == 0;
    ImGui::AlignTextToFramePadding();
    // The check box has already flipped `automatic` when it reports a click. Unticking needs some
    // size other than 0, or the box would be ticked again in the next frame, hence 12.
    if (add_themed_checkbox(tr("Auto"), automatic).clicked) font_size = automatic ? 0 : 12;
    ImGui::SameLine();
    // Reads the size after the check box may have changed it, so the number field is enabled or
    // disabled in the same frame as the click.
    ImGui::BeginDisabled(font_size == 0);
    // The field edits a copy, and the result is taken over only when the size is not automatic: 0
    // lies outside the range of 2 to 100 and must not be replaced by a number from it.
    double shown = font_size;
    if (points_drag_field("##font-size", shown, 2, 100, 0.25f, 110.0f) && font_size != 0)
        font_size = shown;
    ImGui::EndDisabled();
}

void appearance_field_tab(const FieldPropertiesPage& page) {
    FieldPropertiesState& state = page.state;
    if (begin_field_grid("field-appearance", 2, 10.0f)) {
        grid_row_label(tr("Font Size:"));
        font_size_cell(state.font_size);
        // Without a look there is nothing for the font and colour controls to edit, so only the
        // font size row remains.
        if (state.appearance) {
            grid_row_label(tr("Font:"));
            // A value past the table, say 5, is shown as the last name, Courier, by the clamp
            // below, but then no entry of the open list is marked as selected.
            const auto font = static_cast<std::size_t>(state.appearance->font);
            ImGui::SetNextItemWidth(160.0f);
            if (ImGui::BeginCombo(
                    "##field-font",
                    imgui_text(tr(kFieldFontNames[std::min<std::size_t>(font, 2)])).c_str())) {
                for (std::size_t i = 0; i < kFieldFontNames.size(); ++i) {
                    if (ImGui::Selectable(imgui_label(tr(kFieldFontNames[i])).c_str(), i == font))
                        state.appearance->font = static_cast<forms::FieldFont>(i);
                }
                // Called only when BeginCombo returned true, as ImGui requires; a child window
                // differs, see choice_item_list.
                ImGui::EndCombo();
            }
            grid_row_label(tr("Text Color:"));
            text_colour_button("##text-colour", state.appearance->text_colour);
        }
        end_field_grid();
    }
    if (!state.appearance) return;
    section_heading("Borders and Colors");
    if (begin_field_grid("field-borders", 2, 8.0f)) {
        borders_and_colors_grid(*state.appearance);
        end_field_grid();
    }
}

void position_field_tab(const FieldPropertiesPage& page) {
    if (begin_field_grid("field-position", 4, 10.0f)) {
        field_position_grid(page.state);
        end_field_grid();
    }
    card_text(tr("Points from the page's bottom-left corner."), {}, page.palette.text_muted);
    vertical_gap(8.0f);
    // Drawn after the position grid and working on the same state: a quarter turn also rewrites x,
    // y, width and height, which the grid shows from the next frame on.
    field_rotation_row(page.state);
}

void check_field_options(FieldPropertiesState& state) {
    ImGui::TextUnformatted(
        fill_placeholders(tr("Export Value: {on}"), {{"on", state.on_state_name}}).c_str());
    const bool radio = state.kind == FieldKind::Radio;
    // The box is ticked when the default value names the on state. The check for an empty default
    // keeps a field without an on state name unticked, as two empty strings would be equal.
    bool by_default = !state.default_value.empty() && state.default_value == state.on_state_name;
    // Ticking stores the on state name, for example "Yes", and unticking stores an empty default.
    // Without a click the default stays untouched, even if it names some other state.
    if (add_themed_checkbox(
            tr(radio ? "Button is checked by default" : "Check box is checked by default"),
            by_default)
            .clicked)
        state.default_value = by_default ? state.on_state_name : std::string();
    if (state.check_style) check_style_row(state.kind, *state.check_style);
    if (radio)
        field_flag_checkbox(state.flags, kRichTextOrUnison, false,
                            tr("Buttons with the same name and value are selected in unison"));
}

void button_field_options(FieldPropertiesState& state) {
    ImGui::AlignTextToFramePadding();
    // A button's caption; "Label" alone is also a print mode and a measurement's label.
    ImGui::TextUnformatted(imgui_text(tr_ctx("button caption", "Label")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(340.0f);
    ImGui::InputText("##caption", &state.caption);
}

void text_field_options(FieldPropertiesState& state) {
    alignment_combo(state.alignment);
    if (begin_field_grid("text-options", 2, 8.0f)) {
        grid_row_label(tr("Default Value:"));
        ImGui::SetNextItemWidth(260.0f);
        ImGui::InputText("##default-value", &state.default_value);
        end_field_grid();
    }
    vertical_gap(6.0f);
    add_themed_checkbox(tr("Multi-line"), state.multiline);
    // The third argument is true where the label says the opposite of the bit, as here and for
    // "Check spelling": a ticked box means that the bit is clear.
    field_flag_checkbox(state.flags, kDoNotScroll, true, tr("Scroll long text"));
    field_flag_checkbox(state.flags, kRichTextOrUnison, false, tr("Allow Rich Text Formatting"));
    character_limit_row(state.has_max_length, state.max_length);
    field_flag_checkbox(state.flags, forms::kFlagPassword, false, tr("Password"));
    field_flag_checkbox(state.flags, forms::kFlagFileSelect, false,
                        tr("Field is used for file selection"));
    field_flag_checkbox(state.flags, kDoNotSpellCheck, true, tr("Check spelling"));
    // Last, so that it undoes in the same frame what a comb cannot have.
    comb_row(state.multiline, state.has_max_length, state.max_length, state.flags);
}

void choice_item_list(FieldPropertiesState& state, const ThemePalette& palette) {
    if (state.options.empty()) {
        card_text(tr("Add the choices people pick from."), {}, palette.text_secondary);
        return;
    }
    // The list is as high as its rows until it reaches kItemListHeight, then it scrolls. With rows
    // of 25 pixels, three rows ask for 79, while six would ask for 154 and get 140.
    const float rows =
        ImGui::GetFrameHeightWithSpacing() * static_cast<float>(state.options.size());
    if (ImGui::BeginChild("item-list", ImVec2(0.0f, std::min(kItemListHeight, rows + 4.0f))))
        choice_item_rows(state.options);
    // Outside the if on purpose: ImGui wants EndChild after every BeginChild, also when that
    // returned false.
    ImGui::EndChild();
}

void choice_field_options(FieldPropertiesState& state, const ThemePalette& palette) {
    choice_alignment_row(state.alignment);
    vertical_gap(6.0f);
    // Comes before the list, so an item added here is already among the rows drawn below in this
    // frame.
    new_item_row(state.options, state.new_option_text);
    vertical_gap(6.0f);
    section_heading("Item List");
    choice_item_list(state, palette);
    vertical_gap(6.0f);
    // Comes after the list, so the default is chosen from the items as this frame's moves and
    // deletions left them.
    choice_default_row(state.options, state.default_value);
    field_flag_checkbox(state.flags, forms::kFlagSort, false, tr("Sort items"));
    // The two kinds differ only here: a list box can allow several selections, while a dropdown
    // has a text part that can take custom, spell-checked text.
    if (state.kind == FieldKind::List) {
        field_flag_checkbox(state.flags, forms::kFlagMultiSelect, false, tr("Multiple selection"));
    } else {
        field_flag_checkbox(state.flags, forms::kFlagEdit, false,
                            tr("Allow user to enter custom text"));
        field_flag_checkbox(state.flags, kDoNotSpellCheck, true, tr("Check spelling"));
    }
    field_flag_checkbox(state.flags, kCommitOnSelection, false,
                        tr("Commit selected value immediately"));
}

void options_field_tab(const FieldPropertiesPage& page) {
    FieldPropertiesState& state = page.state;
    // There is no default case, so that a compiler can warn when a new kind is not handled. A
    // signature field draws nothing.
    switch (state.kind) {
        case FieldKind::CheckBox:
        case FieldKind::Radio:
            return check_field_options(state);
        case FieldKind::PushButton:
            return button_field_options(state);
        case FieldKind::Text:
            return text_field_options(state);
        case FieldKind::Combo:
        case FieldKind::List:
            return choice_field_options(state, page.palette);
        case FieldKind::Signature:
            return;
    }
}

}  // namespace

void general_properties_grid(std::string& name, std::string& tooltip, bool& commit_request) {
    grid_row_label(tr("Name:"));
    // The page appears when the dialog opens: typing goes to the name,
    // unless the page is disabled, as for a locked field, where ImGui would
    // still hand a disabled edit the keyboard.
    if (!drawing_disabled() && ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(340.0f);
    ImGui::InputText("##field-name", &name);
    // Stands between the two edits, so it concerns the name and not the tooltip. The request is
    // only ever set here, never cleared: the caller must start each frame with false.
    if (item_left_with_enter()) commit_request = true;
    grid_row_label(tr("Tooltip:"));
    ImGui::SetNextItemWidth(340.0f);
    ImGui::InputText("##field-tooltip", &tooltip);
}

void field_properties_tab_strip(FieldPropertiesState& state) {
    const auto tabs = field_properties_tabs(state.kind);
    std::vector<std::string_view> labels;
    // Starts one past the last tab, which means no selection, for the case that state.tab is not
    // among the tabs of this kind.
    std::size_t selected = tabs.size();
    for (const auto& [tab, label] : tabs) {
        if (tab == state.tab) selected = labels.size();
        labels.push_back(tr(label));
    }
    // The labels were added in the order of the tabs, so the clicked index fits both lists.
    if (const auto clicked = toggle_text_tabs(labels, selected)) state.tab = tabs[*clicked].first;
}

void field_properties_page(const FieldPropertiesPage& page) { field_properties_body_ui(page); }

void field_properties_body_ui(const FieldPropertiesPage& page) {
    // Covers the whole body. ImGui's nested disabling can only add to this, so the inner
    // BeginDisabled of the font size cell cannot enable anything on a locked page.
    ImGui::BeginDisabled(page.locked);
    // The cases leave with break, not return, because EndDisabled below must balance
    // BeginDisabled.
    switch (page.state.tab) {
        case FieldPropertiesTab::General:
            general_field_tab(page);
            break;
        case FieldPropertiesTab::Appearance:
            appearance_field_tab(page);
            break;
        case FieldPropertiesTab::Position:
            position_field_tab(page);
            break;
        case FieldPropertiesTab::Options:
            options_field_tab(page);
            break;
        case FieldPropertiesTab::Format:
            format_field_tab(page.state, page.palette);
            break;
        case FieldPropertiesTab::Validate:
            validate_field_tab(page.state);
            break;
        case FieldPropertiesTab::Calculate:
            calculate_field_tab(page.state, page.palette);
            break;
        case FieldPropertiesTab::Actions:
            actions_field_tab(page.state, page.palette);
            break;
    }
    ImGui::EndDisabled();
}

FieldPropertiesAnswer field_properties_dialog_ui(FieldPropertiesState& state,
                                                 const ThemePalette& palette) {
    card_text(tr(field_properties_title(state.kind)), semibold_font(18.0f), palette.text_primary);
    vertical_gap(6.0f);
    // Before the page, so that a click on a tab shows its page in the same frame.
    field_properties_tab_strip(state);
    ImGui::Separator();
    vertical_gap(6.0f);
    // Taken once, before the "Locked" box is drawn. A click on that box therefore changes the
    // notice and the page in the next frame.
    const bool locked = field_properties_locked(state);
    if (locked)
        card_text(tr("This field is locked. Unlock it to change its properties."), {},
                  palette.text_secondary);
    // Lives for one frame; the page receives it by reference and may set it.
    bool confirm_request = false;
    if (ImGui::BeginChild("field-properties-page", ImVec2(0.0f, kFieldPageHeight)))
        field_properties_page({state, locked, confirm_request, palette});
    ImGui::EndChild();
    vertical_gap(8.0f);
    // Outside the page and its disabled section, otherwise a locked field could never be unlocked.
    add_themed_checkbox(tr("Locked"), state.locked);
    vertical_gap(6.0f);
    FieldPropertiesAnswer answer;
    answer.confirmed = confirm_request;
    if (const auto clicked = ok_cancel_footer(true)) {
        // Index 0 is OK and 1 is Cancel. The "or" keeps an Enter in the name from being
        // overwritten by the footer's result.
        answer.confirmed = answer.confirmed || *clicked == 0;
        answer.cancelled = *clicked == 1;
    }
    return answer;
}

}  // namespace ts::ui
