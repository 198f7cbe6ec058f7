/*
 * Draws the appearance-mode combo and, below it, two theme cards side by side. Both read the App's
 * state to mark the current choice and send a change through invoke_command, so the combo and the
 * cards share one path to the setting. The combo follows the stored setting, while the cards
 * follow the palette applied, so with the system setting chosen a card is still marked.
 */
#include "ui/app/appearance_section.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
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

// The index in this table is the stored theme number, 0 system, 1 light, 2 dark, so the order must
// not change.
constexpr std::array<ModeEntry, 3> kModes{{
    {"Use system setting", "view.theme.system"},
    {"Light", "view.theme.light"},
    {"Dark", "view.theme.dark"},
}};

void appearance_mode_row(App& app) {
    ControlRow row = row_label(tr("Appearance mode"));
    // A stored number past the table shows as Light instead of indexing out of range.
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

}  // namespace

void appearance_section(App& app, const ThemePalette& palette) {
    section_heading(tr_ctx("theme", "Appearance"), palette);
    appearance_mode_row(app);
    vertical_gap(4.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Two equal columns with one gap between them: 408 available with a gap of 8 gives 200 each.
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
    // The end of the first card, noted before the cursor jumps back up to draw the second.
    const float bottom = ImGui::GetCursorScreenPos().y;
    ImGui::SetCursorScreenPos(ImVec2(start.x + column + spacing, start.y));
    if (theme_card(palette, tr("Dark theme"), dark_active, dark, column)) {
        invoke_command(app, "view.theme.dark");
    }
    // Continues below the taller of the two cards, back at the left edge.
    ImGui::SetCursorScreenPos(ImVec2(start.x, std::max(bottom, ImGui::GetCursorScreenPos().y)));
    // Moving the cursor alone does not extend the window's content in ImGui; an empty item
    // submitted there does.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace ts::ui
