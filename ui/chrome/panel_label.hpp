#pragma once
// A label of the side panel in its own font and colour, logged like the
// toolkit's own text so that a logged frame reads the panel back.
#include <imgui.h>
#include <imgui_internal.h>

#include <string_view>

#include "ui/chrome/menu_items.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

inline void panel_label(FontId font, Color32 colour, std::string_view text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    font_label(font, colour, text);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

// The same, wrapped at the panel's width.
inline void wrapped_panel_label(FontId font, Color32 colour, std::string_view text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    card_text(text, font, colour);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

}  // namespace ts::ui
