#pragma once
// Reading back the textured quads a frame painted, per texture.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui::testing {

// The textured quads of a texture in the draw list, corners in the order
// they were given.
inline std::vector<std::array<ImDrawVert, 4>> quads_of(const ImDrawList& draw,
                                                       ImTextureID texture) {
    std::vector<std::array<ImDrawVert, 4>> quads;
    for (const ImDrawCmd& cmd : draw.CmdBuffer) {
        if (cmd.TextureId != texture) continue;
        for (unsigned i = 0; i + 6 <= cmd.ElemCount; i += 6) {
            const ImDrawIdx* idx = &draw.IdxBuffer[cmd.IdxOffset + i];
            quads.push_back(
                {draw.VtxBuffer[cmd.VtxOffset + idx[0]], draw.VtxBuffer[cmd.VtxOffset + idx[1]],
                 draw.VtxBuffer[cmd.VtxOffset + idx[2]], draw.VtxBuffer[cmd.VtxOffset + idx[5]]});
        }
    }
    return quads;
}

// Where a texture's first command starts in the index buffer.
inline unsigned first_command(const ImDrawList& draw, ImTextureID texture) {
    for (const ImDrawCmd& cmd : draw.CmdBuffer)
        if (cmd.TextureId == texture) return cmd.IdxOffset;
    return ~0u;
}

inline ViewRect bounds(const std::array<ImDrawVert, 4>& q) {
    ViewRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const ImDrawVert& v : q) {
        r.min_x = std::min(r.min_x, v.pos.x), r.max_x = std::max(r.max_x, v.pos.x);
        r.min_y = std::min(r.min_y, v.pos.y), r.max_y = std::max(r.max_y, v.pos.y);
    }
    return r;
}

}  // namespace ts::ui::testing
