/*
 * Draws both columns of controls straight from one RedactPrefs record, frame by frame. Each row
 * copies or reads a field, shows it, and writes it back in the frame of the click, so the rows
 * hold no state of their own. redact_props_columns lays out the columns and hands the record to
 * mark_column and appearance_column, which call the smaller row helpers. Ticks and presets of
 * reason codes go through toggle_reason_code and choose_code_set, which keep the code list
 * consistent.
 */
#include "ui/redact_ui/redact_props_columns.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The position in the array is the OverlayFont value, since font_rows casts between the two; a
// reordering here changes which font a name stores.
constexpr std::array<const char*, 3> kFontNames = {"Helvetica", "Times Roman", "Courier"};
// Indexed by OverlayAlign value in the same way, so the order has to match the enumerators.
constexpr std::array<std::string_view, 3> kAlignLabels = {"Left", "Center", "Right"};

// Returns an owned copy, made while the local storage is still alive, so the text can't dangle
// whether or not the view points into it.
std::string shown_text(std::string_view english) {
    std::string storage;
    return std::string(text_for_imgui(tr(english), storage));
}

// The frame-padding alignment brings the text level with a framed control placed beside it.
// TextUnformatted prints a percent sign in a translation as it is, where ImGui::Text would read it
// as a format.
void props_label(std::string_view english) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(shown_text(english).c_str());
}

// A swatch that opens the shared colour picker in a popup.
void props_colour_row(const char* id, Rgb01& colour) {
    if (const auto chosen = colour_swatch_button(id, colour, colour)) colour = *chosen;
}

void fill_rows(RedactPrefs& prefs) {
    props_label("Redacted area fill colour:");
    // An absent fill is what "No colour" means. The checkbox flips this local, so after a click it
    // holds the new state: ticking clears the fill, unticking starts it at black.
    bool no_colour = !prefs.fill.has_value();
    if (add_themed_checkbox(tr("No colour"), no_colour).clicked)
        prefs.fill = no_colour ? std::nullopt : std::optional(Rgb01{0, 0, 0});
    ImGui::SameLine();
    // A pick sets the fill, even to the black the swatch shows while there
    // is none.
    if (const auto chosen =
            colour_swatch_button("##redact-fill", prefs.fill.value_or(Rgb01{0, 0, 0}), prefs.fill))
        prefs.fill = *chosen;
}

void reason_code_rows(RedactPrefs& prefs) {
    const auto sets = redact::builtin_reason_code_sets();
    ImGui::SetNextItemWidth(220.0f);
    if (ImGui::BeginCombo("##redaction-code-set", redaction_code_set(prefs).label.c_str())) {
        // Picking the set already in use leaves the ticked codes alone, because choose_code_set
        // returns early for it.
        for (std::size_t i = 0; i < sets.size(); ++i)
            if (ImGui::Selectable(sets[i].label.c_str(), i == prefs.code_set))
                choose_code_set(prefs, i);
        ImGui::EndCombo();
    }
    // Looked up after the combo, so a set chosen in this frame is drawn at once with its own
    // codes.
    const RedactionCodeSet& set = redaction_code_set(prefs);
    for (std::size_t i = 0; i < set.codes.size(); ++i) {
        const std::string& code = set.codes[i];
        // Four codes to a row, 90 units apart: code 4 starts a new row, code 5 gets 5 % 4 = 1 and
        // stands at offset 90.
        if (i % 4 != 0) ImGui::SameLine(static_cast<float>(i % 4) * 90.0f);
        bool ticked = std::find(prefs.codes.begin(), prefs.codes.end(), code) != prefs.codes.end();
        // The index keeps the checkbox ids apart even if two codes read the same.
        ImGui::PushID(static_cast<int>(i));
        if (add_themed_checkbox(code, ticked).clicked) toggle_reason_code(prefs, code, ticked);
        ImGui::PopID();
    }
}

void font_rows(RedactPrefs& prefs) {
    props_label("Font:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180.0f);
    const auto font = static_cast<std::size_t>(prefs.font);
    // A stored value outside the array shows the first name, but no entry is highlighted, since
    // the comparison below uses the unchanged value.
    if (ImGui::BeginCombo("##overlay-font", kFontNames[font < kFontNames.size() ? font : 0])) {
        for (std::size_t i = 0; i < kFontNames.size(); ++i)
            if (ImGui::Selectable(kFontNames[i], i == font))
                prefs.font = static_cast<OverlayFont>(i);
        ImGui::EndCombo();
    }
    props_label("Font size:");
    ImGui::SameLine();
    // Written as a negation so that a size that is not a number counts as automatic, along with
    // zero and negative ones.
    bool auto_size = !(prefs.size > 0);
    if (add_themed_checkbox(tr("Auto-size text to fit redaction region"), auto_size).clicked)
        prefs.size = auto_size ? 0.0 : 10.0;
    if (!auto_size) {
        // The clamp is for display and dragging: a stored size of 1 shows as 2 but stays 1 in the
        // record until the control is moved.
        float size = static_cast<float>(std::clamp(prefs.size, 2.0, 144.0));
        ImGui::SetNextItemWidth(100.0f);
        if (ImGui::DragFloat("##overlay-size", &size, 1.0f, 2.0f, 144.0f, "%.0f pt",
                             ImGuiSliderFlags_AlwaysClamp))
            prefs.size = std::clamp(static_cast<double>(size), 2.0, 144.0);
    }
    props_label("Font colour:");
    ImGui::SameLine();
    props_colour_row("##overlay-colour", prefs.color);
    add_themed_checkbox(tr("Repeat overlay text"), prefs.repeat);
    props_label("Text alignment:");
    for (std::size_t i = 0; i < kAlignLabels.size(); ++i) {
        ImGui::SameLine();
        const auto align = static_cast<OverlayAlign>(i);
        if (themed_radio_button(tr(kAlignLabels[i]), prefs.align == align).clicked)
            prefs.align = align;
    }
}

void mark_column(RedactPrefs& prefs) {
    fill_rows(prefs);
    add_themed_checkbox(tr("Use overlay text"), prefs.use_overlay);
    // Disabled blocks nest, so with overlay text off everything down to the last EndDisabled is
    // greyed, whatever the inner blocks say. Each BeginDisabled needs its EndDisabled even when
    // its argument is false.
    ImGui::BeginDisabled(!prefs.use_overlay);
    if (themed_radio_button(tr("Custom text:"), !prefs.use_code).clicked) prefs.use_code = false;
    ImGui::BeginDisabled(prefs.use_code);
    ImGui::SetNextItemWidth(220.0f);
    ImGui::InputText("##redact-overlay", &prefs.overlay);
    ImGui::EndDisabled();
    if (themed_radio_button(tr("Redaction code:"), prefs.use_code).clicked) prefs.use_code = true;
    ImGui::BeginDisabled(!prefs.use_code);
    reason_code_rows(prefs);
    ImGui::EndDisabled();
    font_rows(prefs);
    ImGui::EndDisabled();
}

void appearance_column(RedactPrefs& prefs, const ThemePalette& palette, float height) {
    card_label(tr("Redaction mark appearance"), semibold_font(14.0f), palette.text_primary);
    vertical_gap(6.0f);
    // ImGui wants EndChild even when BeginChild returns false, hence the call before the early
    // return.
    if (!ImGui::BeginChild("redact-mark", ImVec2(340.0f, height))) {
        ImGui::EndChild();
        return;
    }
    props_label("Outline colour:");
    ImGui::SameLine();
    props_colour_row("##redact-outline", prefs.outline);
    props_label("Fill colour:");
    ImGui::SameLine();
    props_colour_row("##redact-hover", prefs.hover_fill);
    card_text(tr("Shown while the pointer is over a mark."), FontId{11.5f}, palette.text_secondary);
    props_label("Opacity:");
    ImGui::SameLine();
    // An opacity that is not finite shows as fully opaque; without this it would reach lround,
    // which has no defined result for it.
    const double opacity = std::isfinite(prefs.opacity) ? prefs.opacity : 1.0;
    // Rounded, not truncated: 0.29 * 100 falls just below 29 in floating point and would otherwise
    // show as 28. Values under 10 are then raised to the slider's minimum, yet the record changes
    // only when the slider does.
    int percent = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 100.0));
    percent = std::max(percent, 10);
    ImGui::SetNextItemWidth(180.0f);
    if (ImGui::SliderInt("##redact-opacity", &percent, 10, 100, "%d%%",
                         ImGuiSliderFlags_AlwaysClamp))
        prefs.opacity = std::clamp(percent / 100.0, 0.1, 1.0);
    add_themed_checkbox(tr("Make properties default"), prefs.make_default);
    ImGui::EndChild();
}

}  // namespace

// Erasing first also keeps a ticked code single: ticking A in {A, B} gives {B, A}. The code must
// not be a reference to an element of prefs.codes, because the erase would change it before it is
// appended.
void toggle_reason_code(RedactPrefs& prefs, const std::string& code, bool ticked) {
    std::erase(prefs.codes, code);
    if (ticked) prefs.codes.push_back(code);
}

// An index past the last built-in set is ignored and changes nothing. The codes are cleared
// together with the switch because they were picked from the previous set's list.
void choose_code_set(RedactPrefs& prefs, std::size_t set) {
    if (set == prefs.code_set || set >= redact::builtin_reason_code_sets().size()) return;
    prefs.code_set = set;
    prefs.codes.clear();
}

void redact_props_columns(RedactPrefs& prefs, const ThemePalette& palette) {
    constexpr float kColumnHeight = 440.0f;
    constexpr float kLeftWidth = 400.0f;
    if (ImGui::BeginChild("redact-props", ImVec2(kLeftWidth, kColumnHeight))) mark_column(prefs);
    ImGui::EndChild();
    ImGui::SameLine(0.0f, 28.0f);
    // The group holds the heading, the gap and the child at the right column's left edge; without
    // it each new line would go back to the window's edge.
    ImGui::BeginGroup();
    // Shorter than the left column because the heading and gap come above this child.
    appearance_column(prefs, palette, kColumnHeight - 30.0f);
    ImGui::EndGroup();
}

}  // namespace ts::ui
