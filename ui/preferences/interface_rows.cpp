/*
 * Draws the Preferences rows for interface language, interface size and the side of the tools
 * panel, and stores each choice at once in the settings or docking state passed in. Sizes are held
 * as factors but shown and compared as whole percentages, so scale_percent sits under the labels,
 * the menu and the Auto figure. An empty factor means Auto, whose percentage is worked out from
 * the display and the system's text scale just for showing.
 */
#include "ui/preferences/interface_rows.hpp"

#include <imgui.h>

#include <array>
#include <cmath>

#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr float kSideMargin = 12.0f;

// These are also the values the menu stores, each divided by 100.
constexpr std::array<std::uint32_t, 12> kSizePercents{75,  80,  85,  90,  95,  100,
                                                      125, 150, 175, 200, 250, 300};

std::string percent_text(std::uint32_t percent) { return std::to_string(percent) + "%"; }

// A selectable label as wide as its text and a little margin (a zero width
// would take the whole row).
bool side_choice(ControlRow& row, std::string_view label, bool selected) {
    std::string storage;
    // Copied into a string because ImGui's calls below need text with a closing null.
    const std::string shown(text_for_imgui(label, storage));
    const float width = ImGui::CalcTextSize(shown.c_str()).x + kSideMargin;
    row.place(width);
    return ImGui::Selectable(shown.c_str(), selected, 0, ImVec2(width, 0.0f));
}

}  // namespace

// Rounds to a whole percentage between 0 and 1000: 1.25 gives 125. The negated test also catches
// NaN, which fails every comparison, and the cap comes before the cast, so infinity gives 1000
// instead of an undefined conversion.
std::uint32_t scale_percent(float scale) {
    const double percent = std::round(static_cast<double>(scale) * 100.0);
    if (!(percent > 0.0)) return 0;
    return percent >= 1000.0 ? 1000 : static_cast<std::uint32_t>(percent);
}

// A text scale that is not finite or lies outside 0.5 to 3.0 counts as 1.0 rather than being
// pulled to the nearest limit: 4.0 gives 1.0, not 3.0.
float usable_text_scale(float system_text_scale) {
    return std::isfinite(system_text_scale) && system_text_scale >= 0.5f &&
                   system_text_scale <= 3.0f
               ? system_text_scale
               : 1.0f;
}

std::uint32_t auto_size_percent(std::optional<float> native_pixels_per_point,
                                float system_text_scale) {
    float native = native_pixels_per_point.value_or(1.0f);
    // isnormal turns down zero, NaN and infinity; together with the sign test this leaves positive
    // values. A display at 2.0 with a text scale of 1.25 gives 250.
    if (!std::isnormal(native) || native < 0.0f) native = 1.0f;
    return scale_percent(native * usable_text_scale(system_text_scale));
}

std::string interface_size_label(std::optional<float> ui_scale, std::string_view auto_entry) {
    return ui_scale ? percent_text(scale_percent(*ui_scale)) : std::string(auto_entry);
}

// Changes the factor in place. A size missing from the list, such as 1.1, marks no entry, though
// the closed combo still reads 110%.
void interface_size_menu(std::string_view auto_entry, std::optional<float>& ui_scale) {
    if (combo_entry(auto_entry, !ui_scale)) {
        ui_scale.reset();
        ImGui::CloseCurrentPopup();
    }
    // Read after the Auto entry, which may just have cleared the factor. The separate flag keeps
    // an empty factor from being taken for a size.
    const bool fixed = ui_scale.has_value();
    const std::uint32_t current = fixed ? scale_percent(*ui_scale) : 0;
    for (const std::uint32_t percent : kSizePercents) {
        if (combo_entry(percent_text(percent), fixed && current == percent)) {
            ui_scale = static_cast<float>(percent) / 100.0f;
            ImGui::CloseCurrentPopup();
        }
    }
}

void interface_language_row(UserSettings& user_settings) {
    ControlRow row = row_label(tr("Interface language"));
    // A copy, because the entries below overwrite the setting; comparing at the end applies the
    // language once, and only if it really changed.
    const std::string before = user_settings.language;
    const Language* chosen = find_language(user_settings.language);
    // Only an exact code names a language here; "auto" and unknown codes
    // show Auto.
    if (chosen != nullptr && chosen->code != user_settings.language) chosen = nullptr;
    const std::string_view shown = chosen != nullptr ? chosen->native_name : tr("Auto");
    if (begin_combo(row, "##interface-language", shown)) {
        // Compared with the stored text, so an unknown code shows Auto in the closed combo but
        // marks no entry in the list.
        if (combo_entry(tr("Auto"), user_settings.language == "auto")) {
            user_settings.language = "auto";
            ImGui::CloseCurrentPopup();
        }
        for (const Language& language : LANGUAGES) {
            if (combo_entry(language.native_name, user_settings.language == language.code)) {
                user_settings.language = std::string(language.code);
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndCombo();
    }
    // The rest of this frame is drawn in the new language.
    if (user_settings.language != before) apply_interface_language(user_settings.language);
}

void interface_size_row(HeldSettings& settings, const std::shared_ptr<ShellContext>& shell) {
    ControlRow row = row_label(tr("Interface size"));
    std::optional<float> native;
    // Without a shell the value stays empty, and auto_size_percent then counts the display as 1.0.
    if (shell) native = shell->viewport().native_pixels_per_point;
    const std::string auto_entry = fill_placeholders(
        tr("Auto ({percent}%)"),
        {{"percent", std::to_string(auto_size_percent(native, settings.system_text_scale))}});
    if (begin_combo(row, "##interface-size",
                    interface_size_label(settings.ui_scale.factor, auto_entry))) {
        interface_size_menu(auto_entry, settings.ui_scale.factor);
        ImGui::EndCombo();
    }
}

void tools_panel_side_row(DockState& docking, NoticeState& notice) {
    ControlRow row = row_label(tr("Tools panel side"));
    const bool right = tools_panel_side(docking);
    // The pick is held until both labels are drawn, so the row is complete in the frame of the
    // click and the panel moves after it.
    std::optional<bool> picked;
    if (side_choice(row, tr("Left"), !right)) picked = false;
    if (side_choice(row, tr("Right"), right)) picked = true;
    if (!picked) return;
    // If the move fails, its error text goes to the notice. The labels read the side from the
    // docking state each frame, so they need no undoing.
    if (auto moved = set_tools_panel_side(docking, *picked); !moved) {
        set_notice_text(notice, moved.error());
    }
}

}  // namespace ts::ui
