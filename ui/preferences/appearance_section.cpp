/*
 * Draws the mode combo and, below it, two theme cards side by side, and returns the command of
 * whatever was clicked this frame. Nothing is stored here: the combo's mark follows the stored
 * setting, while the cards' mark follows the palette in effect. With the system setting chosen,
 * the combo therefore shows that entry and one card is still marked.
 */
#include "ui/preferences/appearance_section.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/theme_cards.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

struct ModeEntry {
    std::string_view label;
    std::string_view command;
};

// The index is the stored theme value, so the order must stay system, light, dark.
constexpr std::array<ModeEntry, 3> kModes{{
    {"Use system setting", "view.theme.system"},
    {"Light", "view.theme.light"},
    {"Dark", "view.theme.dark"},
}};

std::optional<std::string_view> appearance_mode_row(std::uint8_t theme) {
    std::optional<std::string_view> chosen;
    ControlRow row = row_label(tr("Appearance mode"));
    // A stored value outside the table, such as 7, shows as index 1, Light, and never reads past
    // the end.
    const std::size_t current = theme < kModes.size() ? theme : 1;
    if (begin_combo(row, "##appearance-mode", tr(kModes[current].label))) {
        for (std::size_t i = 0; i < kModes.size(); ++i) {
            if (combo_entry(tr(kModes[i].label), i == current)) {
                chosen = kModes[i].command;
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndCombo();
    }
    return chosen;
}

}  // namespace

std::optional<std::string_view> appearance_section(std::uint8_t theme, bool dark_active,
                                                   const ThemePalette& palette) {
    section_heading(tr_ctx("theme", "Appearance"), palette);
    std::optional<std::string_view> chosen = appearance_mode_row(theme);
    vertical_gap(4.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Two equal columns with one gap: 500 wide with a spacing of 8 gives 246 each.
    const float column = (ImGui::GetContentRegionAvail().x - spacing) / 2.0f;
    const ThemeVariant light[] = {{0, tr("Light gray")}};
    const ThemeVariant dark[] = {{1, tr("Dark gray")}};
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The cards show the palette in effect when the section began, so one
    // chosen here shows from the next frame.
    if (theme_card(palette, tr("Light theme"), !dark_active, light, column)) {
        chosen = "view.theme.light";
    }
    // Taken before the cursor jumps back up for the second card, as the first card's lower edge is
    // lost after that.
    const float bottom = ImGui::GetCursorScreenPos().y;
    ImGui::SetCursorScreenPos(ImVec2(start.x + column + spacing, start.y));
    if (theme_card(palette, tr("Dark theme"), dark_active, dark, column)) {
        chosen = "view.theme.dark";
    }
    // Go on below the taller card, back at the left edge.
    ImGui::SetCursorScreenPos(ImVec2(start.x, std::max(bottom, ImGui::GetCursorScreenPos().y)));
    // An empty item after the cursor move makes ImGui count the new position into the window's
    // content size.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
    return chosen;
}

}  // namespace ts::ui
