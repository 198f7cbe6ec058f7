#pragma once
// Painting helpers over ImDrawList: per-corner radii and strokes placed
// inside, centred on or outside a rectangle's edge.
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

}  // namespace ts::ui
