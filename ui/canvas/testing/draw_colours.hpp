#pragma once
// Reading back what a frame painted: the bounds of the shapes of one colour.
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "ui/canvas/view_geometry.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui::testing {

// The bounding box of every vertex of exactly this colour (anti-aliasing
// fringes have another alpha and are left out); none when there is none.
inline std::optional<ViewRect> colour_bounds(const ImDrawList& draw, Color32 colour) {
    const ImU32 wanted = to_imgui(colour);
    std::optional<ViewRect> out;
    for (const ImDrawVert& v : draw.VtxBuffer) {
        if (v.col != wanted) continue;
        if (!out) out = ViewRect{v.pos.x, v.pos.y, v.pos.x, v.pos.y};
        out->min_x = std::min(out->min_x, v.pos.x), out->max_x = std::max(out->max_x, v.pos.x);
        out->min_y = std::min(out->min_y, v.pos.y), out->max_y = std::max(out->max_y, v.pos.y);
    }
    return out;
}

// The rectangle a fill of this colour covers: ImGui's anti-aliased fill puts
// its solid vertices half a point inside the filled shape.
inline std::optional<ViewRect> filled_bounds(const ImDrawList& draw, Color32 colour) {
    std::optional<ViewRect> r = colour_bounds(draw, colour);
    if (r) *r = {r->min_x - 0.5f, r->min_y - 0.5f, r->max_x + 0.5f, r->max_y + 0.5f};
    return r;
}

// Whether the rectangles agree within `tolerance` points on every side.
inline bool near(const ViewRect& a, const ViewRect& b, float tolerance = 0.01f) {
    return std::abs(a.min_x - b.min_x) <= tolerance && std::abs(a.min_y - b.min_y) <= tolerance &&
           std::abs(a.max_x - b.max_x) <= tolerance && std::abs(a.max_y - b.max_y) <= tolerance;
}

}  // namespace ts::ui::testing
