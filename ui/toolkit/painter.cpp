/*
 * Wraps ImDrawList calls for rectangles, and works on text by moving vertices already in the list
 * or by reading the current font's measures.
 */
#include "ui/toolkit/painter.hpp"

#include <algorithm>

namespace ts::ui {

ImDrawFlags Corners::flags() const {
    ImDrawFlags f = 0;
    if (top_left) f |= ImDrawFlags_RoundCornersTopLeft;
    if (top_right) f |= ImDrawFlags_RoundCornersTopRight;
    if (bottom_left) f |= ImDrawFlags_RoundCornersBottomLeft;
    if (bottom_right) f |= ImDrawFlags_RoundCornersBottomRight;
    // To ImGui, flags of 0 mean the default, all corners rounded, so no corners must be said
    // outright.
    return f == 0 ? ImDrawFlags_RoundCornersNone : f;
}

void fill_rect(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float radius,
               Corners corners) {
    list->AddRectFilled(min, max, color, radius, corners.flags());
}

void stroke_rect(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float radius, float width,
                 StrokeKind kind, Corners corners) {
    // ImGui strokes centred on the path; move the path by half the width.
    const float shift = kind == StrokeKind::Inside    ? width / 2
                        : kind == StrokeKind::Outside ? -width / 2
                                                      : 0.0f;
    // An inside stroke 4 wide has a shift of 2: edges at 10 and 50 move to 12 and 48, and a radius
    // of 6 becomes 4 to keep the curves concentric.
    const ImVec2 a(min.x + shift, min.y + shift);
    const ImVec2 b(max.x - shift, max.y - shift);
    list->AddRect(a, b, color, std::max(0.0f, radius - shift), corners.flags(), width);
}

void slant_as_italic(ImDrawList* list, int first_vertex, float baseline_y) {
    constexpr float kSlant = 0.2f;  // about 11 degrees, as italic faces lean
    for (int i = std::max(first_vertex, 0); i < list->VtxBuffer.Size; ++i) {
        ImVec2& pos = list->VtxBuffer[i].pos;
        // y grows downwards: a vertex 10 above the baseline moves right by 2.
        pos.x += (baseline_y - pos.y) * kSlant;
    }
}

float current_font_baseline(float top) {
    const ImFont* font = ImGui::GetFont();
    // Ascent is measured at the baked size: 12 at size 16 becomes 24 at size 32.
    return top + font->Ascent * ImGui::GetFontSize() / font->FontSize;
}

}  // namespace ts::ui
