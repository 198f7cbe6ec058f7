/*
 * Draws one section of the preferences in ImGui's immediate style: each frame the rows read the
 * current values and write a changed one straight back into the caller's objects, with no separate
 * apply step. Most rows take a label's ControlRow and place their controls in it one after
 * another. The zoom field goes through a public setter that keeps the percentage in range and
 * switches the mode to custom.
 */
#include "ui/preferences/view_section.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Used both to reserve the place in the row and as the item's width, so the two agree.
constexpr float kZoomFieldWidth = 90.0f;

// The label is the untranslated source text, looked up when drawn; the value is what gets stored,
// independent of the position in the list.
struct Choice {
    std::string_view label;
    std::uint8_t value;
};

// Themed radio buttons in the row, each writing its value when clicked.
template <std::size_t N>
void radio_row(ControlRow& row, const std::array<Choice, N>& choices, std::uint8_t& field,
               std::string_view context = {}) {
    for (std::size_t i = 0; i < N; ++i) {
        // A context selects the translation for short words such as "On" or "Normal", which may
        // need different forms in different rows.
        const std::string_view label =
            context.empty() ? tr(choices[i].label) : tr_ctx(context, choices[i].label);
        place_themed(row, label);
        // The index keeps the buttons' IDs apart even if two labels translate to the same text.
        ImGui::PushID(static_cast<int>(i));
        // A stored value that matches no choice leaves the whole row unselected until one is
        // clicked.
        if (themed_radio_button(label, field == choices[i].value).clicked) field = choices[i].value;
        ImGui::PopID();
    }
}

void workspace_mode_row(Workspace& workspace) {
    static constexpr std::array<Choice, 5> kModes{
        {{"All tools", 0}, {"Read", 1}, {"Edit", 2}, {"Convert", 3}, {"E-Sign", 4}}};
    ControlRow row = row_label(tr("Default workspace mode"));
    // radio_row works on a plain byte, so the mode goes through a copy and is cast back each
    // frame. The numbers in kModes must therefore match the enumerators of WorkspaceMode.
    auto value = static_cast<std::uint8_t>(workspace.default_mode);
    ImGui::PushID("workspace-mode");
    radio_row(row, kModes, value);
    ImGui::PopID();
    workspace.default_mode = static_cast<WorkspaceMode>(value);
}

void page_display_row(ViewDefaults& view) {
    ControlRow row = row_label(tr("Default page display"));
    place_themed(row, tr("Single page"));
    // Both buttons show the same flag, one of them negated, so exactly one is selected.
    if (themed_radio_button(tr("Single page"), !view.two_up).clicked) view.two_up = false;
    place_themed(row, tr("Two-page view"));
    if (themed_radio_button(tr("Two-page view"), view.two_up).clicked) view.two_up = true;
    place_themed(row, tr("Continuous scrolling"));
    add_themed_checkbox(tr("Continuous scrolling"), view.continuous);
}

// Its choices are the toolkit's own radio buttons, not the themed ones of the
// rows around it.
void zoom_row(ViewDefaults& view) {
    ControlRow row = row_label(tr("Default zoom"));
    const auto radio = [&](std::string_view label, ZoomMode mode) {
        std::string storage;
        // An owned copy, so that c_str() is null-terminated for the ImGui calls below.
        const std::string shown(text_for_imgui(tr(label), storage));
        // The width ImGui gives a radio button: a square of the frame's height, the inner spacing
        // and the label, measured without any part after "##".
        row.place(ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                  ImGui::CalcTextSize(shown.c_str(), nullptr, true).x);
        if (ImGui::RadioButton(shown.c_str(), view.zoom_mode == mode)) view.zoom_mode = mode;
    };
    radio("Fit to width", ZoomMode::FitWidth);
    radio("Zoom to page level", ZoomMode::FitPage);
    radio("Custom", ZoomMode::Custom);
    // The field shows the stored zoom in every mode, 1.25 as 125%. Dragging it to 150 stores 1.5
    // and selects "Custom", even if a fit mode was chosen before.
    float percent = view.zoom * 100.0f;
    row.place(kZoomFieldWidth);
    ImGui::SetNextItemWidth(kZoomFieldWidth);
    // AlwaysClamp applies the limits to typed values too, not just to dragging.
    if (ImGui::DragFloat("##default-zoom", &percent, 1.0f, kMinDefaultZoomPercent,
                         kMaxDefaultZoomPercent, "%.0f%%", ImGuiSliderFlags_AlwaysClamp)) {
        set_custom_default_zoom(view, percent);
    }
}

void units_row(HeldSettings& settings) {
    // Unit abbreviations stay untranslated.
    static constexpr std::array<std::pair<const char*, std::uint8_t>, 4> kUnits{
        {{"mm", 1}, {"cm", 2}, {"in", 0}, {"pt", 3}}};
    ControlRow row = row_label(tr("Units"));
    // Shown with millimetres first, but inches are stored as 0, so position and value must not be
    // swapped.
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        place_themed(row, kUnits[i].first);
        if (themed_radio_button(kUnits[i].first, settings.units == kUnits[i].second).clicked)
            settings.units = kUnits[i].second;
    }
}

void motion_rows(HeldSettings& settings) {
    static constexpr std::array<Choice, 3> kSpeeds{{{"Slow", 0}, {"Normal", 1}, {"Fast", 2}}};
    static constexpr std::array<Choice, 3> kEffects{
        {{"Use system setting", 0}, {"On", 1}, {"Off", 2}}};
    ControlRow speed = row_label(tr("Scroll speed (mouse wheel and arrow keys)"));
    // Both rows number their buttons from 0; the named scopes keep those IDs distinct.
    ImGui::PushID("scroll-speed");
    radio_row(speed, kSpeeds, settings.scroll_speed, "scroll speed");
    ImGui::PopID();
    ControlRow effects = row_label(tr("Animation effects"));
    ImGui::PushID("animation-effects");
    radio_row(effects, kEffects, settings.animation_effects, "animation effects");
    ImGui::PopID();
}

}  // namespace

void set_custom_default_zoom(ViewDefaults& defaults, float percent) {
    // std::clamp would pass NaN through, since its comparisons are all false, and NaN would end up
    // as the stored zoom.
    if (std::isnan(percent)) return;
    defaults.zoom_mode = ZoomMode::Custom;
    // Percent in, factor out: 5 is raised to 8 and stored as 0.08, 10000 is cut to 6400 and stored
    // as 64.
    defaults.zoom = std::clamp(percent, kMinDefaultZoomPercent, kMaxDefaultZoomPercent) / 100.0f;
}

void documents_and_view_section(Workspace& workspace, ViewDefaults& default_view,
                                HeldSettings& settings, UserSettings& user_settings, Chrome& chrome,
                                const ThemePalette& palette) {
    section_heading(tr("Documents and view"), palette);
    workspace_mode_row(workspace);
    hint(tr("Used when opening PDFs. An explicit launch or control mode takes precedence for the "
            "session."),
         palette);
    page_display_row(default_view);
    zoom_row(default_view);
    hint(tr("Used when a PDF doesn't ask for a layout or zoom. Continuous scrolling never snaps "
            "between pages."),
         palette);
    units_row(settings);
    hint(tr("For page sizes and margins."), palette);
    add_themed_checkbox(tr("Reopen the files that were open when Tessolan last closed"),
                        settings.reopen_last_session);
    add_themed_checkbox(tr("Reload documents when their files change on disk"),
                        user_settings.reload_changed_files);
    motion_rows(settings);
    // The row appears only when title_bar_texts is set; otherwise system_title_bar is left as it
    // is.
    if (chrome.title_bar_texts) {
        if (add_themed_checkbox(tr("Use system title bar"), chrome.system_title_bar).hovered) {
            // "%s" keeps a percent sign in a translation from being read as a format. The
            // temporary string lives until the call returns.
            ImGui::SetTooltip("%s", imgui_text(tr("Show a basic title bar for the window buttons "
                                                  "instead of the tab strip. GNOME doesn't draw "
                                                  "title bars for apps, so this one doesn't "
                                                  "follow its theme."))
                                        .c_str());
        }
    }
}

}  // namespace ts::ui
