/*
 * Draws a 36-unit icon and, 8 units below it, the translated message, each centred by its own
 * width in the room the panel offers.
 */
#include "ui/panels/empty_state.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/chrome/panel_label.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/panel_gap.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

void empty_state_block(const ThemePalette& palette, std::string_view icon,
                       std::string_view message) {
    panel_gap(40.0f);
    const float width = ImGui::GetContentRegionAvail().x;
    const float left = ImGui::GetCursorPosX();
    // An item wider than the panel gets offset 0 and starts at the left edge: 50 in a width of 36
    // would otherwise start 7 units before it.
    const auto centred = [&](float item_width) {
        ImGui::SetCursorPosX(left + std::max(0.0f, (width - item_width) / 2));
    };
    centred(36.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(36.0f, 36.0f));
    icon_image(ImRect(at, ImVec2(at.x + 36.0f, at.y + 36.0f)), icon, 36.0f, palette.text_muted);
    panel_gap(8.0f);
    const std::string_view text = tr(message);
    centred(text_size({13.0f}, text).x);
    panel_label({13.0f}, palette.text_secondary, text);
}

}  // namespace ts::ui
