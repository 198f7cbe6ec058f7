/*
 * Draws the banner's Dismiss button; without a `dismissed` target a click changes nothing.
 */
#include "ui/standins/banner_actions.hpp"

#include <imgui.h>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"

namespace ts::ui {

void show_banner_actions(BannerInputs& inputs) {
    constexpr float kSize = 22.0f;
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    // With the cursor at 8 and 492 available, the button starts at 478.
    ImGui::SameLine(right - kSize);
    if (icon_button("x", kSize, false, tr("Dismiss")).clicked && inputs.dismissed)
        *inputs.dismissed = true;
}

}  // namespace ts::ui
