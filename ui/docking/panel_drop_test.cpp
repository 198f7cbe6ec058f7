/*
 * Checks what dragging a tab does: which operation a release gives, what ends a drag early, and
 * what the preview paints meanwhile. Most tests set ImGui's mouse and key state by hand, run
 * frames through DockFrames and compare the operations a frame returns; the overlap test calls
 * run_panel_drop directly on group records of its own. Between frames the drag lives in the
 * toolkit's memory under the child id "drag", so tests look there too. A drag takes a frame with
 * the button up, one with it down, then a move past the threshold. The preview tests turn the
 * foreground draw list into pixels and sample single points.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ui/docking/dock_area.hpp"
#include "ui/docking/dock_test_frames.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

using namespace dock_test;
using dock::DockPlacement;
using dock::DockZone;

// The first side keeps 300 points and the document view gets the rest. Each group holds a single
// tab, so dropping the tools pane on its own group has nothing to change.
Layout docked_beside_document() {
    Layout layout;
    layout.root = dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 300},
                                   dock::tabs_node({T}), dock::tabs_node({C}));
    return layout;
}

Layout with_floating_inspector() {
    Layout layout = docked_beside_document();
    layout.floating.push_back({{I}, 0, {600, 100, 300, 200}});
    return layout;
}

// The document view and the inspector as tabs of the whole area, the tools
// pane floating in the lower right.
Layout two_tabs_and_floating_tools() {
    Layout layout;
    // Drops on this group are expected to name the inspector as their target, not the document
    // view that shares it.
    layout.root = dock::tabs_node({C, I}, 1);
    layout.floating.push_back({{T}, 0, {600, 400, 300, 200}});
    return layout;
}

// The title's width plus 24 points of room around it. Cases place the pointer by this width, so
// they still hit the intended tab when the font changes.
float tab_width(const DockFrames& f, PanelId panel) {
    return text_size(f.style.title_font, std::string(panel_id_name(panel))).x + 24;
}

TEST(DockDrop, WhereADraggedTabLands) {
    DockFrames f;
    const float canvas_tab = tab_width(f, C);
    const float inspector_tab = tab_width(f, I);
    const ImVec2 tools_tab{20, 13};
    // The floating window's corner at 600, 400 plus 30, 13, a point on its tab.
    const ImVec2 floating_tools_tab{630, 413};
    // clang-format off
    // Each drag passes the toolkit's drag threshold 10 points right of and
    // below where it was pressed, which is where the drag and its grab
    // offset start.
    struct Case {
        const char* name;
        Layout layout;
        ImVec2 from;
        // The kind of target decides what a spot means: 60 of 1000 points across the docked group
        // splits it on the left, while 620, only 20 of 300 points across the floating one, still
        // joins its centre.
        ImVec2 to;
        std::vector<DockOperation> expected;
    };
    // A floated window keeps the pointer where it grabbed it. Pressed at 630, 113 the drag starts
    // at 640, 123, which is 40, 23 inside the window at 600, 100; released at 700, 200 the corner
    // lands at 660, 177. The docked tools pane starts at 30, 23, so a release at x 652 gives 622,
    // and its 700 points of height fit the 700-point display only at y 0.
    const Case cases[] = {
        {"a release under 2 points from the drag's start", docked_beside_document(), tools_tab,
         {31, 24}, {}},
        {"the only tab onto its own docked group", docked_beside_document(), tools_tab,
         {150, 300}, {}},
        {"the only tab of a floating window, inside it", with_floating_inspector(), {630, 113},
         {700, 200}, {{DockOperation::Float{I, {660, 177, 300, 200}}}}},
        {"the left quarter of a docked group", two_tabs_and_floating_tools(), floating_tools_tab,
         {60, 350}, {{DockOperation::Move{T, I, {DockPlacement::Split{DockZone::Left}}}}}},
        {"the same spot of a floating group", with_floating_inspector(), tools_tab, {620, 200},
         {{DockOperation::Move{T, I, {DockPlacement::Split{DockZone::Center}}}}}},
        {"the right half of the left tab", two_tabs_and_floating_tools(), floating_tools_tab,
         {canvas_tab * 0.75f, 13}, {{DockOperation::Move{T, I, {DockPlacement::Tab{I}}}}}},
        {"past the last tab", two_tabs_and_floating_tools(), floating_tools_tab,
         {canvas_tab + inspector_tab + 30, 13},
         {{DockOperation::Move{T, I, {DockPlacement::Tab{}}}}}},
        {"the document view's centre floats the panel", docked_beside_document(), tools_tab,
         {652, 350}, {{DockOperation::Float{T, {622, 0, 300, 700}}}}},
        {"the document view's left quarter", docked_beside_document(), tools_tab, {330, 350},
         {{DockOperation::Move{T, C, {DockPlacement::Split{DockZone::Left}}}}}},
        {"the document view's bottom quarter", docked_beside_document(), tools_tab, {652, 690},
         {{DockOperation::Move{T, C, {DockPlacement::Split{DockZone::Bottom}}}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(drop(f, c.layout, c.from, {c.from.x + 10, c.from.y + 10}, c.to), c.expected)
            << c.name;
        // The cases share one DockFrames, so a drag left in memory would leak into the next case.
        EXPECT_EQ(memory_get<PanelDrag>(ImGui::GetCurrentContext(), dock_child_id(f.id, "drag")),
                  nullptr)
            << c.name;
    }
}

TEST(DockDrop, EscapeOrLostFocusEndsTheDragWithoutAnOperation) {
    const Layout layout = docked_beside_document();
    // The tools tab dragged well past its start onto the document view's
    // left quarter, then a frame with the case's Escape, focus and button;
    // the shell releases the button when the window loses focus.
    struct Case {
        const char* name;
        bool escape;
        bool focused;
        bool held;
        std::vector<DockOperation> expected;
    };
    const std::vector<DockOperation> left{
        {DockOperation::Move{T, C, {DockPlacement::Split{DockZone::Left}}}}};
    // The first case releases at the same spot with nothing to stop it and gets the Move. That
    // proves the spot is a real target, so the empty results of the other two come from Escape and
    // the lost focus.
    const Case cases[] = {
        {"released with the focus", false, true, false, left},
        {"Escape mid-drag", true, true, true, {}},
        {"the focus lost", false, false, false, {}},
    };
    for (const Case& c : cases) {
        // New frames for each case, so no drag or key state carries over.
        DockFrames f;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {20, 13};
        io.MouseDown[0] = false;
        // A frame with the button up comes first, so that the next one sees the button go down
        // over the tab.
        f.frame(layout);
        io.MouseDown[0] = true;
        f.frame(layout);
        io.MousePos = {30, 23};
        f.frame(layout);
        io.MousePos = {330, 350};
        f.frame(layout);
        // Without this check the empty results below would also pass if no drag had ever begun.
        ASSERT_NE(memory_get<PanelDrag>(ImGui::GetCurrentContext(), dock_child_id(f.id, "drag")),
                  nullptr)
            << c.name;
        // ImGui looks up Escape through KeyMap, so the key needs an index into KeysDown before its
        // state counts.
        io.KeyMap[ImGuiKey_Escape] = 27;
        io.KeysDown[27] = c.escape;
        f.window_focused = c.focused;
        io.MouseDown[0] = c.held;
        EXPECT_EQ(f.frame(layout), c.expected) << c.name;
        EXPECT_EQ(memory_get<PanelDrag>(ImGui::GetCurrentContext(), dock_child_id(f.id, "drag")),
                  nullptr)
            << c.name;
        // A release afterwards, with the focus, drops nothing.
        io.KeysDown[27] = false;
        // With the focus back, a drag that had merely been paused would drop on this release.
        f.window_focused = true;
        io.MouseDown[0] = false;
        EXPECT_TRUE(f.frame(layout).empty()) << c.name;
    }
}

// The pointer at 400, 400 lies inside both records. With the document view above, no operation may
// come out, although the inspector below would take the panel: a refused drop does not fall
// through to the lower window.
TEST(DockDrop, TheUpperOfTwoOverlappingWindowsDecides) {
    DockFrames f;
    Layout layout;
    layout.root = dock::tabs_node({T});
    layout.floating.push_back({{I}, 0, {300, 300, 400, 300}});
    // Two floating records over one spot, the later drawn above; a drop on
    // the document view's record is refused by the model.
    const auto floating = [](PanelId panel, Rect area) {
        GroupRecord record;
        record.area = area;
        record.docked = false;
        record.accepts_tabs = true;
        record.panel = panel;
        return record;
    };
    for (const auto& [upper, expected] :
         {std::pair{I, std::vector<DockOperation>{{DockOperation::Move{
                           T, I, {DockPlacement::Split{DockZone::Center}}}}}},
          {C, std::vector<DockOperation>{}}}) {
        const PanelId lower = upper == I ? C : I;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {400, 400};
        std::vector<DockOperation> ops;
        for (const bool down : {true, false}) {
            io.MouseDown[0] = down;
            DockFrameState state = f.state(layout);
            // The order matters: the later record counts as the upper one.
            state.groups = {floating(lower, {200, 200, 600, 600}),
                            floating(upper, {300, 300, 700, 600})};
            // Putting the drag straight into memory skips the press and the threshold. It is
            // inserted before both frames, so the release frame finds one whatever the first frame
            // did with it.
            memory_insert(ImGui::GetCurrentContext(), dock_child_id(f.id, "drag"),
                          PanelDrag{{10, 10}, {0, 0, 100, 100}, {10, 10}, T});
            f.in_host([&] { run_panel_drop(state); });
            // Overwritten in each pass, so the operations compared are those of the release frame.
            ops = state.operations;
        }
        EXPECT_EQ(ops, expected) << panel_id_name(upper);
    }
}

// The foreground layer painted into white pixels, without anti-aliasing:
// each triangle covers the pixels whose centres it holds.
class ForegroundPixels {
  public:
    // Walks the index buffer three at a time, in draw order, so later shapes blend over earlier
    // ones. Clip rectangles and textures are not applied. It has to run after the frame to be
    // inspected and before the next one, which starts an empty list.
    ForegroundPixels(int width, int height)
        : width_(width), pixels_(static_cast<std::size_t>(width * height), kWhite) {
        const ImDrawList* list = ImGui::GetForegroundDrawList();
        for (int i = 0; i + 2 < list->IdxBuffer.Size; i += 3) {
            fill(list->VtxBuffer[list->IdxBuffer[i]], list->VtxBuffer[list->IdxBuffer[i + 1]],
                 list->VtxBuffer[list->IdxBuffer[i + 2]]);
        }
    }
    // Pixels are stored row by row; x must be below the width and y below the height.
    ImU32 at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

  private:
    static constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
    int width_;
    std::vector<ImU32> pixels_;

    // Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from
    // a to b the point lies, and 0 means on it.
    static float edge(ImVec2 a, ImVec2 b, ImVec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    void fill(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
        const int height = static_cast<int>(pixels_.size()) / width_;
        // The triangle's bounding box cut to the canvas; for a triangle wholly outside, the loops
        // have little or nothing to visit.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({a.pos.x, b.pos.x, c.pos.x}))));
        const int x1 =
            std::min(width_ - 1, static_cast<int>(std::max({a.pos.x, b.pos.x, c.pos.x})));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({a.pos.y, b.pos.y, c.pos.y}))));
        const int y1 =
            std::min(height - 1, static_cast<int>(std::max({a.pos.y, b.pos.y, c.pos.y})));
        const float area = edge(a.pos, b.pos, c.pos);
        // A triangle without area covers nothing, and the weights below divide by it.
        if (area == 0) return;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Testing centres makes a shape from x 1 to 3 cover exactly columns 1 and 2, whose
                // centres are 1.5 and 2.5.
                const ImVec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the three weights positive inside the triangle
                // for either winding order.
                const float w0 = edge(b.pos, c.pos, p) / area;
                const float w1 = edge(c.pos, a.pos, p) / area;
                const float w2 = edge(a.pos, b.pos, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // The first vertex's colour stands for the whole triangle. That holds only without
                // anti-aliasing, which would add vertices fading to transparent.
                blend(pixels_[static_cast<std::size_t>(y * width_ + x)], a.col);
            }
        }
    }
    // Source-over blending onto an opaque pixel; the result is opaque again, whatever the source's
    // alpha.
    static void blend(ImU32& dst, ImU32 src) {
        const float alpha = static_cast<float>((src >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
        ImU32 out = IM_COL32_A_MASK;
        for (const int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
            const float s = static_cast<float>((src >> shift) & 0xFF);
            const float d = static_cast<float>((dst >> shift) & 0xFF);
            out |= static_cast<ImU32>(std::lround(s * alpha + d * (1 - alpha))) << shift;
        }
        dst = out;
    }
};

// The accent at 15 % over white, as the fill of a highlight shows.
ImU32 faint_accent_on_white(ImU32 accent) {
    // The alpha is rounded to a whole byte first, as a packed colour can hold no finer value: 255
    // * 0.15 + 0.5 is 38.75, which gives 38. An accent channel of 0 then shows as 217 over white.
    // The channel formula matches the one in blend, so tests can compare for equality.
    const float alpha =
        std::floor(static_cast<float>((accent >> IM_COL32_A_SHIFT) & 0xFF) * 0.15f + 0.5f) / 255.0f;
    ImU32 out = IM_COL32_A_MASK;
    for (const int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
        const float s = static_cast<float>((accent >> shift) & 0xFF);
        out |= static_cast<ImU32>(std::lround(s * alpha + 255 * (1 - alpha))) << shift;
    }
    return out;
}

// Holds the button down over `to` after a drag from `from`: the pixels of
// the preview in that frame.
ForegroundPixels preview_at(DockFrames& f, const Layout& layout, ImVec2 from, ImVec2 to) {
    ImGuiStyle& style = ImGui::GetStyle();
    // Without smoothing, a pixel is either covered or not, so the tests can expect exact colours.
    style.AntiAliasedFill = false;
    style.AntiAliasedLines = false;
    style.AntiAliasedLinesUseTex = false;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    io.MouseDown[0] = false;
    f.frame(layout);
    io.MouseDown[0] = true;
    f.frame(layout);
    io.MousePos = {from.x + 10, from.y + 10};
    f.frame(layout);
    io.MousePos = to;
    EXPECT_TRUE(f.frame(layout).empty()) << "no operation while the button is down";
    const ImVec2 display = io.DisplaySize;
    // Taken before the next frame clears the list, on a canvas as large as the display, so pixel
    // and display coordinates agree.
    ForegroundPixels pixels(static_cast<int>(display.x), static_cast<int>(display.y));
    // Ends the drag by Escape with the button up, so that a second call on the same frames can
    // start with a new press.
    io.MouseDown[0] = false;
    io.KeyMap[ImGuiKey_Escape] = 27;
    io.KeysDown[27] = true;
    f.frame(layout);
    io.KeysDown[27] = false;
    return pixels;
}

TEST(DockDrop, PreviewFillsTheTargetFaintlyInsideAnOutline) {
    DockFrames f;
    // Pixels come out of blend opaque, so comparing them with the accent requires an opaque
    // accent.
    const ImU32 accent = f.style.colors.accent;
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    // The left half of the whole-area group: 0..500 by 0..700.
    const ForegroundPixels half =
        preview_at(f, two_tabs_and_floating_tools(), {630, 413}, {60, 350});
    EXPECT_EQ(half.at(0, 350), white) << "the fill is shrunk by one point";
    EXPECT_EQ(half.at(2, 350), accent) << "the 2-point outline inside";
    EXPECT_EQ(half.at(3, 350), accent);
    EXPECT_EQ(half.at(10, 350), faint_accent_on_white(accent));
    EXPECT_EQ(half.at(250, 10), faint_accent_on_white(accent));
    // The right edge mirrors the left: white at 499, outline at 497.
    EXPECT_EQ(half.at(497, 350), accent);
    EXPECT_EQ(half.at(499, 350), white);
    EXPECT_EQ(half.at(700, 350), white) << "the right half is not highlighted";

    // Past the last tab: the whole group highlighted and a 2-point marker.
    const float end = tab_width(f, C) + tab_width(f, I);
    const ForegroundPixels strip =
        preview_at(f, two_tabs_and_floating_tools(), {630, 413}, {end + 30, 13});
    // The tab's end may fall between pixels, so the marker is counted over the nine columns around
    // it instead of being expected at fixed ones.
    int marker = 0;
    for (int x = static_cast<int>(end) - 4; x <= static_cast<int>(end) + 4; ++x) {
        if (strip.at(x, 13) == accent) ++marker;
    }
    EXPECT_EQ(marker, 2) << "the marker is 2 points wide";
    EXPECT_EQ(strip.at(static_cast<int>(end), 24), accent) << "over the strip's height";
    // Column 500 is the first one past the left half, so its fill shows that the highlight spans
    // the whole group.
    EXPECT_EQ(strip.at(500, 350), faint_accent_on_white(accent));
}

TEST(DockDrop, WithoutATargetTheFloatingWindowIsOutlined) {
    DockFrames f;
    const ImU32 accent = f.style.colors.accent;
    // The tools pane (300 by 700, its drag starting at 30, 23) over the
    // document view: a window from x 622 to 922.
    const ForegroundPixels pixels = preview_at(f, docked_beside_document(), {20, 13}, {652, 350});
    EXPECT_EQ(pixels.at(621, 350), IM_COL32(255, 255, 255, 255));
    EXPECT_EQ(pixels.at(623, 350), accent) << "the outline's left side, 1 point inside";
    // A point well inside the window: only the outline is painted when the drop would float the
    // panel.
    EXPECT_EQ(pixels.at(780, 350), IM_COL32(255, 255, 255, 255)) << "no fill";
    EXPECT_EQ(pixels.at(920, 350), accent) << "its right side";
}

}  // namespace
}  // namespace ts::ui
