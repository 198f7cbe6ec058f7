/*
 * Checks the frame planning with draw data built by hand, so no window or graphics device is
 * needed. The helpers make commands and draw lists, and Frame joins the lists into the draw data
 * that plan_draws reads. The tests cover offsets over several lists and the copy that must match
 * them, the conversion of clip rectangles to pixels, the transform to clip space, and cases that
 * yield no draw.
 */
#include "ui/shell/draw_plan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace ts::ui {
namespace {

ImTextureID texture(std::uintptr_t id) { return reinterpret_cast<ImTextureID>(id); }

// A draw list with `vertices` vertices, `indices` indices and the commands
// given (clip rectangle, texture, index offset, vertex offset, count).
std::unique_ptr<ImDrawList> draw_list(int vertices, int indices, std::vector<ImDrawCmd> commands) {
    auto list = std::make_unique<ImDrawList>(nullptr);
    list->CmdBuffer.clear();
    for (const ImDrawCmd& command : commands) list->CmdBuffer.push_back(command);
    list->VtxBuffer.resize(vertices);
    // Each vertex carries its own number within the list as x, so the copied buffer shows which
    // list and place an element came from.
    for (int i = 0; i < vertices; ++i) list->VtxBuffer[i] = ImDrawVert{{float(i), 0}, {0, 0}, 0};
    list->IdxBuffer.resize(indices);
    for (int i = 0; i < indices; ++i) list->IdxBuffer[i] = static_cast<ImDrawIdx>(i);
    return list;
}

ImDrawCmd command(ImVec4 clip, std::uintptr_t id, unsigned index_offset, unsigned count,
                  unsigned vertex_offset = 0) {
    ImDrawCmd cmd;
    cmd.ClipRect = clip;
    cmd.TextureId = texture(id);
    cmd.IdxOffset = index_offset;
    cmd.VtxOffset = vertex_offset;
    cmd.ElemCount = count;
    return cmd;
}

// Owns the draw lists and keeps their addresses in a second vector, which the draw data points
// into, so the frame must outlive any use of its data.
struct Frame {
    std::vector<std::unique_ptr<ImDrawList>> lists;
    std::vector<ImDrawList*> pointers;
    ImDrawData data;

    explicit Frame(ImVec2 size, ImVec2 scale = {1, 1}, ImVec2 origin = {0, 0}) {
        data.Valid = true;
        data.DisplayPos = origin;
        data.DisplaySize = size;
        data.FramebufferScale = scale;
    }
    void add(std::unique_ptr<ImDrawList> list) {
        lists.push_back(std::move(list));
        pointers.push_back(lists.back().get());
        // Set again on each call, since push_back may have moved the array of pointers.
        data.CmdLists = pointers.data();
        data.CmdListsCount = static_cast<int>(pointers.size());
        data.TotalVtxCount += lists.back()->VtxBuffer.Size;
        data.TotalIdxCount += lists.back()->IdxBuffer.Size;
    }
};

const ImVec4 kWhole{0, 0, 100, 50};

TEST(DrawPlan, ListsFollowEachOtherInOneBufferAndEachCommandKeepsItsTexture) {
    Frame frame({100, 50});
    frame.add(draw_list(4, 6, {command(kWhole, 1, 0, 3), command(kWhole, 7, 3, 3)}));
    // A large list split by vertex offsets, as with 16-bit indices.
    frame.add(draw_list(10, 9, {command(kWhole, 7, 0, 6), command(kWhole, 2, 6, 3, 5)}));
    const DrawPlan plan = plan_draws(frame.data);
    EXPECT_EQ(plan.vertex_count, 14u);
    EXPECT_EQ(plan.index_count, 15u);
    const ScissorRect all{0, 0, 100, 50};
    // The second list starts after 4 vertices and 6 indices, so its commands move from index 0 to
    // 6 and from 6 to 12, and their vertex offsets from 0 to 4 and from 5 to 9.
    EXPECT_EQ(plan.draws,
              (std::vector<PlannedDraw>{
                  {1, all, 0, 0, 3}, {7, all, 3, 0, 3}, {7, all, 6, 4, 6}, {2, all, 12, 9, 3}}));

    std::vector<ImDrawVert> vertices(plan.vertex_count);
    std::vector<ImDrawIdx> indices(plan.index_count);
    copy_draw_lists(frame.data, vertices.data(), indices.data());
    EXPECT_EQ(vertices[3].pos.x, 3.0f);  // the first list's last vertex
    EXPECT_EQ(vertices[4].pos.x, 0.0f);  // the second list's first
    EXPECT_EQ(vertices[13].pos.x, 9.0f);
    // Still 0 and not 4: indices are copied unchanged, and the draw's vertex_offset leads them to
    // the second list's vertices.
    EXPECT_EQ(indices[6], 0);
    EXPECT_EQ(indices[14], 8);
}

TEST(DrawPlan, ClipRectanglesBecomeFramebufferPixelsInsideTheFramebuffer) {
    struct Case {
        const char* what;
        ImVec2 scale;
        ImVec2 origin;
        ImVec4 clip;
        std::optional<ScissorRect> scissor;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An empty optional means the command must be dropped. The "far away" corners do not fit even
    // a 64-bit integer, so that row depends on their being bounded before the conversion.
    const Case cases[] = {
        {"inside", {1, 1}, {0, 0}, {10, 5, 30, 25}, ScissorRect{10, 5, 20, 20}},
        {"twice the pixels", {2, 2}, {0, 0}, {10, 5, 30, 25}, ScissorRect{20, 10, 40, 40}},
        {"display origin", {1, 1}, {100, 200}, {110, 205, 130, 225}, ScissorRect{10, 5, 20, 20}},
        {"over the right and bottom edges",
         {1, 1},
         {0, 0},
         {90, 40, 300, 300},
         ScissorRect{90, 40, 10, 10}},
        {"over the left and top edges", {1, 1}, {0, 0}, {-20, -10, 5, 5}, ScissorRect{0, 0, 5, 5}},
        // Rows counted from the bottom, as OpenGL cuts them: 50 - 15.5 gives
        // 34 rows below, 10 rows high.
        {"fractions", {1, 1}, {0, 0}, {2.5f, 5.25f, 7.75f, 15.5f}, ScissorRect{2, 6, 5, 10}},
        {"outside", {1, 1}, {0, 0}, {120, 0, 150, 50}, std::nullopt},
        {"empty", {1, 1}, {0, 0}, {10, 10, 10, 20}, std::nullopt},
        {"turned over", {1, 1}, {0, 0}, {30, 10, 10, 20}, std::nullopt},
        {"not a number", {1, 1}, {0, 0}, {nan, 0, 10, 10}, std::nullopt},
        {"far away", {1, 1}, {0, 0}, {-3e38f, -3e38f, 3e38f, 3e38f}, ScissorRect{0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        // Dividing by the scale keeps the framebuffer at 100 by 50 pixels in every row: at scale 2
        // the display is 50 by 25 points.
        Frame frame({100 / c.scale.x, 50 / c.scale.y}, c.scale, c.origin);
        frame.add(draw_list(3, 3, {command(c.clip, 1, 0, 3)}));
        const DrawPlan plan = plan_draws(frame.data);
        if (c.scissor) {
            ASSERT_EQ(plan.draws.size(), 1u) << c.what;
            EXPECT_EQ(plan.draws[0].scissor, *c.scissor) << c.what;
        } else {
            EXPECT_TRUE(plan.draws.empty()) << c.what;
        }
    }
}

TEST(DrawPlan, TheTransformMapsTheDisplayOntoClipSpace) {
    // 200 by 100 points at two pixels a point make 400 by 200 pixels. The transform works in
    // points, so the corners tested are the origin (50, 20) and the origin plus the size, (250,
    // 120).
    Frame frame({200, 100}, {2, 2}, {50, 20});
    const DrawPlan plan = plan_draws(frame.data);
    EXPECT_EQ(plan.framebuffer_width, 400u);
    EXPECT_EQ(plan.framebuffer_height, 200u);
    const auto clip = [&](float x, float y) {
        return ImVec2(x * plan.scale[0] + plan.translate[0], y * plan.scale[1] + plan.translate[1]);
    };
    // Vulkan's clip space has y downwards: the top-left corner is (-1, -1).
    EXPECT_FLOAT_EQ(clip(50, 20).x, -1.0f);
    EXPECT_FLOAT_EQ(clip(50, 20).y, -1.0f);
    EXPECT_FLOAT_EQ(clip(250, 120).x, 1.0f);
    EXPECT_FLOAT_EQ(clip(250, 120).y, 1.0f);
}

TEST(DrawPlan, NothingIsDrawnWithoutAFramebufferOrForEmptyCommands) {
    // The command itself could be drawn; it is the display of zero size that ends the planning
    // before any list is looked at.
    Frame minimised({0, 0});
    minimised.add(draw_list(3, 3, {command(kWhole, 1, 0, 3)}));
    EXPECT_TRUE(plan_draws(minimised.data).draws.empty());
    EXPECT_EQ(plan_draws(minimised.data).framebuffer_width, 0u);

    Frame empty({100, 50});
    // The textures differ so that the last check can tell which of the two commands was kept.
    empty.add(draw_list(3, 3, {command(kWhole, 1, 0, 0), command(kWhole, 2, 0, 3)}));
    const DrawPlan plan = plan_draws(empty.data);
    ASSERT_EQ(plan.draws.size(), 1u);
    EXPECT_EQ(plan.draws[0].texture, 2u);
}

}  // namespace
}  // namespace ts::ui
