#pragma once
// A label of the side panel in its own font and colour, logged like the
// toolkit's own text so that a logged frame reads the panel back.
#include <imgui.h>
#include <imgui_internal.h>

#include <string_view>

#include "ui/chrome/menu_items.hpp"

namespace ts::ui {

inline void panel_label(FontId font, Color32 colour, std::string_view text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    font_label(font, colour, text);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

}  // namespace ts::ui
