#pragma once
// The small sketch of the main window on the theme cards, in the fixed
// colours of the light or the dark theme.
#include <imgui.h>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline constexpr float kThemePreviewHeight = 118.0f;

struct ThemePreviewColors {
    Color32 window;
    Color32 title_bar;
    Color32 text;
    Color32 icons;
    Color32 accent;
    Color32 muted_lines;
    Color32 selection_plate;
    Color32 document_area;
    Color32 page_shadow;
    Color32 thumbnail_outline;
    Color32 page;
    Color32 page_heading;
    Color32 page_lines;
};

const ThemePreviewColors& theme_preview_colors(bool dark);

// Paints the sketch `width` wide and 118 high from `origin`, clipped to it.
void draw_theme_preview(ImDrawList* list, ImVec2 origin, float width, bool dark);

}  // namespace ts::ui
