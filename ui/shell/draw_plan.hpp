#pragma once
// How a frame of Dear ImGui draw data becomes GPU draws: one indexed draw per
// draw command, each with its texture and its clip rectangle in framebuffer
// pixels, over one vertex and one index buffer that hold every draw list in
// turn. Worked out without a device so that it can be tested alone.
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct ScissorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ScissorRect&) const = default;
};

struct PlannedDraw {
    TextureId texture = 0;
    ScissorRect scissor;
    std::uint32_t first_index = 0;   // into the frame's index buffer
    std::int32_t vertex_offset = 0;  // added to every index of the draw
    std::uint32_t index_count = 0;
    bool operator==(const PlannedDraw&) const = default;
};

struct DrawPlan {
    std::uint32_t framebuffer_width = 0;
    std::uint32_t framebuffer_height = 0;
    // Points to clip space: clip = position * scale + translate.
    float scale[2] = {0, 0};
    float translate[2] = {0, 0};
    std::size_t vertex_count = 0;
    std::size_t index_count = 0;
    std::vector<PlannedDraw> draws;
};

// The plan for one frame; no draws when the framebuffer has no area (a
// minimised window). Commands whose clip rectangle lies outside the
// framebuffer are dropped, the others clipped to it.
DrawPlan plan_draws(const ImDrawData& data);

// Copies every draw list's vertices and indices, in the plan's order, to
// the two mapped buffers (plan.vertex_count and plan.index_count long).
void copy_draw_lists(const ImDrawData& data, ImDrawVert* vertices, ImDrawIdx* indices);

}  // namespace ts::ui
