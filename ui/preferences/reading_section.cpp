/*
 * Draws the reading colour chooser and, while a value is set, the controls that edit its two
 * colours and two flags. The controls write straight into the settings, but handing the result to
 * the documents is paced, so the settings can be ahead of the documents during a drag. The pace
 * has to outlive the frame and is loaded, updated and stored again on each one.
 */
#include "ui/preferences/reading_section.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/reading_colors.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr ImGuiColorEditFlags kColourButton =
    ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoAlpha;

// The picker's state: whether it changed the colour, and whether a drag in
// it is still going on.
struct ColourEdit {
    bool changed = false;
    bool dragging = false;
};

// Goes from bytes to floats for the picker and back with rounding: 128 becomes 0.50196, and
// 0.50196 * 255 + 0.5 is 128.5, which is cut to 128. An untouched colour thus survives the round
// trip.
ColourEdit colour_button(ControlRow& row, const char* id, render::Rgb& colour) {
    row.place(ImGui::GetFrameHeight());
    float rgb[3] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f};
    ColourEdit edit;
    if (ImGui::ColorEdit3(id, rgb, kColourButton)) {
        const auto channel = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        const render::Rgb picked{channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
        // Compared as bytes, so a picker movement too small to alter a channel does not count as a
        // change.
        edit.changed = picked != colour;
        colour = picked;
    }
    // ImGui reports its picker's active item as this item's.
    edit.dragging = ImGui::IsItemActive();
    return edit;
}

// The pace lives in the toolkit's storage of the dialog's window.
ReadingApplyPace load_pace(ImGuiStorage& storage, ImGuiID last_id, ImGuiID pending_id) {
    ReadingApplyPace pace;
    // The storage has no optional values, so a negative time stands for never applied.
    const float last = storage.GetFloat(last_id, -1.0f);
    if (last >= 0.0f) pace.last_applied = last;
    pace.pending = storage.GetBool(pending_id, false);
    return pace;
}

void store_pace(ImGuiStorage& storage, ImGuiID last_id, ImGuiID pending_id,
                const ReadingApplyPace& pace) {
    storage.SetFloat(last_id, pace.last_applied ? static_cast<float>(*pace.last_applied) : -1.0f);
    storage.SetBool(pending_id, pace.pending);
}

// The settings must hold a value, as it is dereferenced at once.
void colour_controls(Documents& documents, UserSettings& user_settings) {
    render::ReadingParams& params = *user_settings.reading_params;
    ControlRow row = row_label(tr("Text"));
    const ColourEdit text = colour_button(row, "##reading-text", params.text);
    row_text(row, tr("Page background"));
    const ColourEdit background = colour_button(row, "##reading-background", params.background);
    bool flags_changed = add_themed_checkbox(tr("Only change the colour of black text or line art"),
                                             params.only_black)
                             .clicked;
    // With || in place of |= the second box would not be drawn in a frame where the first was
    // clicked.
    flags_changed |=
        add_themed_checkbox(tr("Change the colour of line art as well as text"), params.line_art)
            .clicked;

    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID last_id = ImGui::GetID("reading-applied-at");
    const ImGuiID pending_id = ImGui::GetID("reading-apply-pending");
    ReadingApplyPace pace = load_pace(storage, last_id, pending_id);
    const bool due = reading_apply_due(pace, text.changed || background.changed || flags_changed,
                                       text.dragging || background.dragging, ImGui::GetTime());
    // Stored after the decision, which updates the pace, and also when nothing is due, so that a
    // held-back change is remembered.
    store_pace(storage, last_id, pending_id, pace);
    if (due) apply_reading_params(documents, user_settings);
}

}  // namespace

bool reading_apply_due(ReadingApplyPace& pace, bool changed, bool dragging, double now) {
    if (changed) pace.pending = true;
    if (!pace.pending) return false;
    // The second time test covers a clock that went backwards: the difference is then negative and
    // would otherwise count as too soon.
    if (dragging && pace.last_applied && now - *pace.last_applied < kReadingApplyInterval &&
        now >= *pace.last_applied) {
        return false;
    }
    pace.pending = false;
    pace.last_applied = now;
    return true;
}

void reading_colours_section(Documents& documents, UserSettings& user_settings,
                             const ThemePalette& palette) {
    section_heading(tr("Reading colours"), palette);
    ControlRow row = row_label(tr("Replace document colours"));
    const std::string_view key = reading_color_key(user_settings.reading_params);
    std::string_view shown;
    for (const ReadingColorChoice& choice : kReadingColorChoices)
        if (choice.key == key) shown = tr(choice.label);
    if (begin_combo(row, "##reading-colors", shown)) {
        reading_color_choices(key, documents, user_settings);
        ImGui::EndCombo();
    }
    // Tested after the popup was drawn, because a choice made there may have just set or cleared
    // the value.
    if (user_settings.reading_params) colour_controls(documents, user_settings);
    hint(tr("Colours are remapped while rendering; the document itself never changes."), palette);
}

}  // namespace ts::ui
