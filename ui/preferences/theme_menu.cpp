/*
 * Draws the button group at the right end of the tab strip and the menus for choosing a theme.
 * Theme and Discord clicks come back as command ids for the caller to run, whereas dialogs are
 * asked for by writing to the shared requests. The theme button and the theme menu read the same
 * table of rows, one by its next command and the other by its select command.
 */
#include "ui/preferences/theme_menu.hpp"

#include <imgui.h>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/help_links.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The index is the theme setting: 0 system, 1 light, 2 dark. The third column is the command for
// the following row, so repeated clicks go from system to light to dark and back to system. The
// last column selects the row itself.
constexpr ThemeRow kRows[] = {
    {"monitor", "Use system setting", "view.theme.light", "view.theme.system"},
    {"sun", "Light gray", "view.theme.dark", "view.theme.light"},
    {"moon", "Dark gray", "view.theme.system", "view.theme.dark"},
};

constexpr DialogKind kShortcutsDialog{Dialog::Shortcuts, 0};
constexpr DialogKind kPreferencesDialog{Dialog::Preferences, 0};
constexpr std::string_view kDiscordLabel = "Discord";
constexpr FontId kDiscordFont{13.5f, FontFamily::Medium};

// Empty when the help links have no such entry.
std::string_view discord_address() {
    for (const HelpLink& link : help_links()) {
        if (link.command_id == "help.discord") return link.address;
    }
    return {};
}

float discord_width() { return text_size(kDiscordFont, kDiscordLabel).x + 38.0f; }

// Places an item by its vertical centre, so that items of different heights line up on one row.
void at(float x, float centre_y, float height) {
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - height * 0.5f));
}

}  // namespace

// A setting of 3 or more falls back to the system row, which keeps the index inside the table.
const ThemeRow& theme_row(std::uint8_t setting) { return kRows[setting < 3 ? setting : 0]; }

std::string theme_button_tooltip(std::uint8_t setting) {
    return std::string(tr("Display theme")) + ": " + std::string(tr(theme_row(setting).label));
}

// Lays the group out from right to left, moving x by each item's width before placing it. With
// right at 1000, no window buttons, icons of 20 and spacing of 8, the theme button starts at 980
// and the help button at 952.
std::optional<std::string_view> tab_strip_right_group(std::uint8_t theme_setting,
                                                     Requests& requests, ShellContext& context,
                                                     const RightGroup& group, float right,
                                                     float centre_y, float spacing) {
    std::optional<std::string_view> chosen;
    float x = right;
    if (!group.window_buttons.empty()) {
        x -= window_buttons_width(group.window_buttons.size());
        at(x, centre_y, kWindowButtonSize);
        // Spacing between items is switched off for the window buttons and must be restored before
        // the other buttons are drawn.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        ImGui::BeginGroup();
        window_buttons(context, group.window_buttons);
        ImGui::EndGroup();
        ImGui::PopStyleVar();
        x -= kWindowButtonGap + spacing;
    }

    const ThemeRow& row = theme_row(theme_setting);
    x -= group.icon_size;
    at(x, centre_y, group.icon_size);
    const std::string tooltip = theme_button_tooltip(theme_setting);
    const Response theme = icon_button(row.icon, group.icon_size, false, tooltip);
    if (theme.clicked) chosen = row.next;
    // Derived from the button's own id. Opening and beginning the popup must use the same id, or
    // the menu would never show.
    const ImGuiID menu_id = ImHashStr("theme_menu", 0, theme.id);
    if (theme.secondary_clicked || theme.long_touched) ImGui::OpenPopupEx(menu_id);
    // EndPopup belongs inside this branch: ImGui allows it only after a successful begin.
    if (ImGui::BeginPopupEx(menu_id, ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoTitleBar |
                                         ImGuiWindowFlags_NoSavedSettings)) {
        appearance_settings_item(requests);
        ImGui::EndPopup();
    }

    x -= spacing + group.icon_size;
    at(x, centre_y, group.icon_size);
    if (icon_button("circle-help", group.icon_size, false, tr("Keyboard shortcuts")).clicked) {
        requests.dialog = kShortcutsDialog;
    }

    x -= spacing + discord_width();
    at(x, centre_y, group.text_button_height);
    const Response discord =
        icon_text_button("messages-square", kDiscordLabel, group.text_button_height);
    if (discord.hovered) hover_tooltip(discord_address());
    if (discord.clicked) chosen = "help.discord";
    return chosen;
}

std::optional<std::string_view> appearance_menu(std::uint8_t theme_setting, Requests& requests) {
    std::optional<std::string_view> chosen;
    for (std::uint8_t setting = 0; setting < 3; ++setting) {
        const ThemeRow& row = theme_row(setting);
        // Gives each row its own id scope, so the buttons stay distinct even if two translated
        // labels are equal.
        ImGui::PushID(setting);
        if (themed_radio_button(tr(row.label), theme_setting == setting,
                                theme_palette(ImGui::GetCurrentContext()).radius)
                .clicked) {
            // Picks this row's theme outright, unlike the strip button, which steps to the next
            // one.
            chosen = row.select;
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    ImGui::Separator();
    appearance_settings_item(requests);
    return chosen;
}

// Shared by both menus, so it must be called while a popup is being drawn: the click closes that
// popup.
void appearance_settings_item(Requests& requests) {
    const std::string label(tr("Appearance settings\u2026"));
    if (ImGui::Button(imgui_label(label).c_str())) {
        requests.dialog = kPreferencesDialog;
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace ts::ui
