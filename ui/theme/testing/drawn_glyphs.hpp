#pragma once
// Test support: where the last frame drew a glyph of one font's bake, in
// which colour, and how far it leans.
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

#include "ui/toolkit/text.hpp"

namespace ts::ui::testing {

struct DrawnGlyph {
    ImRect rect;
    ImU32 color = 0;
    float lean = 0;  // how far right of its bottom left corner the top left one stands
};

// Every quad of the last frame textured with the glyph of `c` from `font`'s
// bake (a glyph's four corners are written in the order top left, top right,
// bottom right, bottom left).
inline std::vector<DrawnGlyph> drawn_glyphs(const FontRef& font, ImWchar c) {
    std::vector<DrawnGlyph> found;
    const ImFontGlyph* glyph = font.font ? font.font->FindGlyphNoFallback(c) : nullptr;
    if (!glyph) return found;
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& vertices = data.CmdLists[l]->VtxBuffer;
        for (int i = 0; i + 3 < vertices.Size; ++i) {
            const ImDrawVert& top_left = vertices[i];
            const ImDrawVert& bottom_right = vertices[i + 2];
            if (top_left.uv.x != glyph->U0 || top_left.uv.y != glyph->V0) continue;
            if (bottom_right.uv.x != glyph->U1 || bottom_right.uv.y != glyph->V1) continue;
            found.push_back({ImRect(top_left.pos, bottom_right.pos), top_left.col,
                             top_left.pos.x - vertices[i + 3].pos.x});
        }
    }
    return found;
}

}  // namespace ts::ui::testing
