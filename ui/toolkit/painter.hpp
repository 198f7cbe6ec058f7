#pragma once
// Painting helpers over ImDrawList: per-corner radii, strokes placed
// inside, centred on or outside a rectangle's edge, and text slanted as
// italics.
#include <imgui.h>

namespace ts::ui {

enum class StrokeKind { Inside, Middle, Outside };

struct Corners {
    bool top_left = true;
    bool top_right = true;
    bool bottom_left = true;
    bool bottom_right = true;
    ImDrawFlags flags() const;
};

void fill_rect(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float radius,
               Corners corners = {});
void stroke_rect(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float radius, float width,
                 StrokeKind kind, Corners corners = {});

// The interface fonts have no italic face: the vertices from `first_vertex`
// on (the text just drawn) lean right above `baseline_y` and left below it.
void slant_as_italic(ImDrawList* list, int first_vertex, float baseline_y);

// Where the current font's baseline lies under a line drawn from `top`.
float current_font_baseline(float top);

}  // namespace ts::ui
