/*
 * Builds a theme card from the inside out: a title line, a painted sketch and a column of radio
 * buttons, all within a clickable card. The card hands its palette and selected state to the
 * content, which reports whether a radio button was clicked.
 */
#include "ui/preferences/theme_cards.hpp"

#include <imgui.h>

#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/theme_preview.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/theme_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kCardMargin = 8.0f;  // theme_choice_card's inner margin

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
    // The first variant decides the sketch for the whole card. An empty list gives the light one.
    const bool dark = !variants.empty() && variants.front().value == 1;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Painting into the draw list does not move the cursor. The dummy reserves the space, and the
    // origin has to be read before it.
    ImGui::Dummy(ImVec2(width, kThemePreviewHeight));
    draw_theme_preview(ImGui::GetWindowDrawList(), origin, width, dark);
    vertical_gap(4.0f);
    bool clicked = false;
    for (const ThemeVariant& variant : variants) {
        ImGui::PushID(variant.value);
        // The mark follows the sketch, not the active state.
        if (themed_radio_button(variant.label, variant.value == (dark ? 1 : 0)).clicked)
            clicked = true;
        ImGui::PopID();
    }
    return clicked;
}

bool theme_card(const ThemePalette& palette, std::string_view title, bool active,
                std::span<const ThemeVariant> variants, float column_width) {
    // The margin is taken off both sides: a 300-point column leaves 284 for the sketch.
    const float inner = column_width - 2.0f * kCardMargin;
    return theme_choice_card(palette, title, active,
                             [&](std::string_view, const ThemePalette& shown, bool selected) {
                                 return theme_card_content(title, selected, variants, shown, inner);
                             });
}

}  // namespace ts::ui
