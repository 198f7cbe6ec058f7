/*
 * Turns the draw data of a frame into a list of draws and copies its geometry. plan_draws works
 * out the framebuffer size and the transform, then walks the draw lists, turning clip rectangles
 * into pixels and each command's offsets into positions in the joined buffers. copy_draw_lists
 * walks the same lists in the same order, so the planned offsets hold only if both get the same
 * draw data.
 */
#include "ui/shell/draw_plan.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace ts::ui {

namespace {

// Pixels as the OpenGL renderer cuts them (it truncates the corner and the
// size, counting rows from the bottom), so that both renderers clip alike;
// then kept inside the framebuffer, as Vulkan asks.
std::optional<ScissorRect> framebuffer_scissor(const ImVec4& clip, const ImDrawData& data,
                                               std::int32_t width, std::int32_t height) {
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    // Far outside values would overflow the conversions below.
    const auto bounded = [](float v) { return std::clamp(v, -1.0e7f, 1.0e7f); };
    const float min_x = bounded((clip.x - origin.x) * scale.x);
    const float min_y = bounded((clip.y - origin.y) * scale.y);
    const float max_x = bounded((clip.z - origin.x) * scale.x);
    const float max_y = bounded((clip.w - origin.y) * scale.y);
    // NaN fails the comparison and is dropped with the empty rectangles.
    if (!(max_x > min_x && max_y > min_y)) return std::nullopt;
    // The size is truncated by itself, not taken from truncated edges: x from 2.5 to 7.25 starts
    // at 2 and is 4 wide, where truncated edges would give 5.
    const auto left = static_cast<std::int64_t>(min_x);
    const auto right = left + static_cast<std::int64_t>(max_x - min_x);
    // With a height of 50 and y from 5.25 to 15.5, the 34.5 rows below are cut to 34, so bottom is
    // 16; the size 10.25 is cut to 10, so top is 6.
    const auto bottom = height - static_cast<std::int64_t>(float(height) - max_y);
    const auto top = bottom - static_cast<std::int64_t>(max_y - min_y);
    const std::int64_t x0 = std::max<std::int64_t>(0, left),
                       x1 = std::min<std::int64_t>(width, right);
    const std::int64_t y0 = std::max<std::int64_t>(0, top),
                       y1 = std::min<std::int64_t>(height, bottom);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return ScissorRect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                       static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0)};
}

}  // namespace

DrawPlan plan_draws(const ImDrawData& data) {
    DrawPlan plan;
    const float width = data.DisplaySize.x * data.FramebufferScale.x;
    const float height = data.DisplaySize.y * data.FramebufferScale.y;
    // Written as a negated test so that NaN returns here too. Past it the divisions by the display
    // size cannot meet zero, and the conversions to integers stay in range.
    if (!(width >= 1.0f && height >= 1.0f && width < 65536.0f && height < 65536.0f)) return plan;
    plan.framebuffer_width = static_cast<std::uint32_t>(width);
    plan.framebuffer_height = static_cast<std::uint32_t>(height);
    const auto fb_width = static_cast<std::int32_t>(plan.framebuffer_width);
    const auto fb_height = static_cast<std::int32_t>(plan.framebuffer_height);
    plan.scale[0] = 2.0f / data.DisplaySize.x;
    plan.scale[1] = 2.0f / data.DisplaySize.y;
    // For a display 200 wide at origin 50 the scale is 0.01 and the offset -1.5, so x = 50 maps to
    // -1 and x = 250 to 1.
    plan.translate[0] = -1.0f - data.DisplayPos.x * plan.scale[0];
    plan.translate[1] = -1.0f - data.DisplayPos.y * plan.scale[1];

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // The interface adds no draw callbacks; none is run.
            if (command.UserCallback != nullptr || command.ElemCount == 0) continue;
            const auto scissor = framebuffer_scissor(command.ClipRect, data, fb_width, fb_height);
            if (!scissor) continue;
            plan.draws.push_back(PlannedDraw{
                static_cast<TextureId>(reinterpret_cast<std::uintptr_t>(command.GetTexID())),
                *scissor, static_cast<std::uint32_t>(plan.index_count + command.IdxOffset),
                static_cast<std::int32_t>(plan.vertex_count + command.VtxOffset),
                command.ElemCount});
        }
        // The totals grow by the full list even if its commands were skipped, because
        // copy_draw_lists copies every list. They may change only after the list's commands have
        // used them as their base.
        plan.vertex_count += static_cast<std::size_t>(list.VtxBuffer.Size);
        plan.index_count += static_cast<std::size_t>(list.IdxBuffer.Size);
    }
    return plan;
}

void copy_draw_lists(const ImDrawData& data, ImDrawVert* vertices, ImDrawIdx* indices) {
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        std::memcpy(vertices, list.VtxBuffer.Data,
                    static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        std::memcpy(indices, list.IdxBuffer.Data,
                    static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        vertices += list.VtxBuffer.Size;
        indices += list.IdxBuffer.Size;
    }
}

}  // namespace ts::ui
