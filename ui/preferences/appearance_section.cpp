#include "ui/preferences/appearance_section.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "ui/app/app.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/theme_preview.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/theme_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kCardMargin = 8.0f;  // theme_choice_card's inner margin

struct ModeEntry {
    std::string_view label;
    std::string_view command;
};

constexpr std::array<ModeEntry, 3> kModes{{
    {"Use system setting", "view.theme.system"},
    {"Light", "view.theme.light"},
    {"Dark", "view.theme.dark"},
}};

void appearance_mode_row(App& app) {
    ControlRow row = row_label(tr("Appearance mode"));
    const std::size_t current = app.settings.theme < kModes.size() ? app.settings.theme : 1;
    if (begin_combo(row, "##appearance-mode", tr(kModes[current].label))) {
        for (std::size_t i = 0; i < kModes.size(); ++i) {
            if (combo_entry(tr(kModes[i].label), i == current)) {
                invoke_command(app, kModes[i].command);
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndCombo();
    }
}

// One card in its column; true when chosen.
bool theme_card(const ThemePalette& palette, std::string_view title, bool active,
                std::span<const ThemeVariant> variants, float column_width) {
    const float inner = column_width - 2.0f * kCardMargin;
    return theme_choice_card(palette, title, active,
                             [&](std::string_view, const ThemePalette& shown, bool selected) {
                                 return theme_card_content(title, selected, variants, shown, inner);
                             });
}

}  // namespace

void theme_card_header(std::string_view title, bool active, const ThemePalette& palette) {
    painted_label(title, semibold_font(12.5f), palette.text_primary);
    if (!active) return;
    ImGui::SameLine();
    painted_label(tr("Active"), FontId{12.5f}, palette.accent_text);
}

bool theme_card_content(std::string_view title, bool active, std::span<const ThemeVariant> variants,
                        const ThemePalette& palette, float width) {
    theme_card_header(title, active, palette);
    vertical_gap(4.0f);
    const bool dark = !variants.empty() && variants.front().value == 1;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, kThemePreviewHeight));
    draw_theme_preview(ImGui::GetWindowDrawList(), origin, width, dark);
    vertical_gap(4.0f);
    bool clicked = false;
    for (const ThemeVariant& variant : variants) {
        ImGui::PushID(variant.value);
        if (themed_radio_button(variant.label, variant.value == (dark ? 1 : 0)).clicked)
            clicked = true;
        ImGui::PopID();
    }
    return clicked;
}

void appearance_section(App& app, const ThemePalette& palette) {
    section_heading(tr_ctx("theme", "Appearance"), palette);
    appearance_mode_row(app);
    vertical_gap(4.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float column = (ImGui::GetContentRegionAvail().x - spacing) / 2.0f;
    const ThemeVariant light[] = {{0, tr("Light gray")}};
    const ThemeVariant dark[] = {{1, tr("Dark gray")}};
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The cards show the palette in effect when the section began, so one
    // chosen here shows from the next frame.
    const bool dark_active = app.look.dark_applied;
    if (theme_card(palette, tr("Light theme"), !dark_active, light, column)) {
        invoke_command(app, "view.theme.light");
    }
    const float bottom = ImGui::GetCursorScreenPos().y;
    ImGui::SetCursorScreenPos(ImVec2(start.x + column + spacing, start.y));
    if (theme_card(palette, tr("Dark theme"), dark_active, dark, column)) {
        invoke_command(app, "view.theme.dark");
    }
    ImGui::SetCursorScreenPos(ImVec2(start.x, std::max(bottom, ImGui::GetCursorScreenPos().y)));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace ts::ui
