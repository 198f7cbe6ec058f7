/*
 * Runs page_view_area in headless ImGui frames and checks where the pages end up on the screen. A
 * test puts a request into the view or sets the mouse in ImGuiIO, draws, and reads the page
 * rectangles back from the view. View, caches and frame belong to the fixture, so scroll, glide
 * and hover carry over from one draw to the next, and several tests need extra draws before they
 * measure.
 */
#include "ui/canvas/page_view_area.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <string_view>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/page_tools/page_step_table.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

struct PageViewFixture : ::testing::Test {
    testing::HeadlessFrame gui;
    std::vector<PageInfo> pages = testing::pages_of(20, 600, 800);
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::Custom, false, true});
    PageCaches caches;
    PageViewFrame frame;

    void draw() {
        gui.run([&](ImDrawList&) {
            page_view_area(view, caches, pages, frame, {}, nullptr, nullptr, page_step_table());
        });
    }
    // ADD_FAILURE marks the test as failed without ending it, so a missing page gives the caller
    // an empty rectangle to go on with. The fatal macros need a function that returns void.
    ViewRect on_screen(std::uint64_t page) const {
        for (const PageScreenRect& r : view.page_screen_rects)
            if (r.page == page) return r.rect;
        ADD_FAILURE() << "page " << page << " is not on screen";
        return {};
    }
};

TEST_F(PageViewFixture, ScrollRequestLandsAndStays) {
    draw();
    const ImGuiStyle& style = ImGui::GetStyle();
    // The scroll bars float over the pages and take no width from them.
    EXPECT_EQ(view.viewport_size.width, 1000 - 2 * style.WindowPadding.x);
    EXPECT_EQ(view.visible_rect.width(), view.viewport_size.width);
    view.current_page = 5;
    view.scroll_request = ScrollRequest{5, 0.25f};
    // The first frame carries the request out; the other two show that the view neither drifts nor
    // jumps again.
    for (int i = 0; i < 3; ++i) {
        draw();
        const ViewRect page = on_screen(5);
        // The request's fraction is measured down the page: one drawn 800 points high has its top
        // 200 points above the view's top edge.
        EXPECT_NEAR(page.min_y + 0.25f * page.height(), view.visible_rect.min_y, 1.0f) << i;
        EXPECT_EQ(view.current_page, 5u);
    }
}

TEST_F(PageViewFixture, PendingPositionLandsAtItsOffset) {
    view.zoom = 2;
    draw();
    // The middle of page 7 should land 400 points right of and 200 below the view's top left
    // corner.
    view.pending_position = PagePosition{7, 0.5f, 0.5f, {400, 200}};
    for (int i = 0; i < 3; ++i) {
        draw();
        const ViewRect page = on_screen(7);
        EXPECT_NEAR(page.min_x + 0.5f * page.width(), view.visible_rect.min_x + 400, 1.0f) << i;
        EXPECT_NEAR(page.min_y + 0.5f * page.height(), view.visible_rect.min_y + 200, 1.0f) << i;
    }
    // The position is used up once carried out, or it would pull the view back after later
    // scrolling.
    EXPECT_FALSE(view.pending_position);
}

TEST_F(PageViewFixture, CtrlWheelZoomsAboutThePointer) {
    view.zoom = 1.5f;
    view.scroll_request = ScrollRequest{3, 0.5f};
    draw();
    draw();
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 pointer{400, 300};
    io.MousePos = pointer;
    draw();  // the area becomes hovered
    const ViewRect before = on_screen(3);
    // Where the pointer sits as a fraction of the page. Zooming about the pointer must keep these
    // fractions under it, whatever the page's new size.
    const float fx = (pointer.x - before.min_x) / before.width();
    const float fy = (pointer.y - before.min_y) / before.height();

    io.KeyCtrl = true;
    io.MouseWheel = 1;
    draw();
    io.KeyCtrl = false;
    io.MouseWheel = 0;
    // From 1.5 one notch gives 1.5 * 1.284, about 1.926.
    EXPECT_FLOAT_EQ(view.zoom, 1.5f * std::exp(0.25f)) << "one notch: the toolkit's factor";
    EXPECT_EQ(view.zoom_mode, ZoomMode::Custom);
    // The layout is made before the wheel is read, so the page rectangles show the new zoom only
    // after another draw.
    draw();
    const ViewRect after = on_screen(3);
    EXPECT_NEAR(after.min_x + fx * after.width(), pointer.x, 1.0f);
    EXPECT_NEAR(after.min_y + fy * after.height(), pointer.y, 1.0f);
}

TEST_F(PageViewFixture, WheelGlidesDownOrMovesAtOnceUnderReducedMotion) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {400, 300};
    draw();
    draw();  // the area becomes hovered
    // The same step as in wheel_points, provided five font heights stay below its limit of 0.67 of
    // the view's height. A 13 point font gives 65.
    const float notch = std::floor(5 * ImGui::GetFontSize());
    for (const bool reduced : {false, true}) {
        // A zero duration stands for reduced motion: the whole notch is then due in the first
        // frame.
        toolkit_style(ImGui::GetCurrentContext()).scroll.duration_max = reduced ? 0.0f : 0.3f;
        // Measured anew in each pass, as the second one starts where the first left the view.
        const float top = on_screen(0).min_y;
        io.MouseWheel = -1;
        draw();
        io.MouseWheel = 0;
        const float first = top - on_screen(0).min_y;
        if (reduced) {
            EXPECT_NEAR(first, notch, 1.0f);
        } else {
            EXPECT_GT(first, 0);
            EXPECT_LT(first, notch - 1) << "the first frame covers only part of the notch";
        }
        // Time for the glide to run out; the total must equal one notch in both modes, and no
        // velocity may be left over.
        for (int i = 0; i < 60; ++i) draw();
        EXPECT_NEAR(top - on_screen(0).min_y, notch, 1.0f) << reduced;
        EXPECT_EQ(view.scroll_momentum.velocity, 0) << reduced;
    }
}

TEST_F(PageViewFixture, FitWidthFillsTheArea) {
    view.zoom_mode = ZoomMode::FitWidth;
    draw();
    const ViewRect page = on_screen(0);
    // The fitted page leaves one layout margin free on either side.
    EXPECT_NEAR(page.width() + 2 * kLayoutMargin, view.viewport_size.width, 0.5f);
}

TEST_F(PageViewFixture, TheHandAndTheMiddleButtonDragThePage) {
    struct Case {
        PageTool tool;
        int button;
        bool pans;
    } cases[] = {
        {PageTool::Hand, ImGuiMouseButton_Left, true},
        {PageTool::Select, ImGuiMouseButton_Middle, true},
        {PageTool::Hand, ImGuiMouseButton_Middle, true},
        {PageTool::Select, ImGuiMouseButton_Left, false},  // the Select tool selects instead
    };
    ImGuiIO& io = ImGui::GetIO();
    for (const Case& c : cases) {
        // The trace number holds the tool's kind in the tens and the mouse button in the units.
        SCOPED_TRACE(static_cast<int>(c.tool.kind) * 10 + c.button);
        // Brings every case back to the top of page 3, undoing the pan of the one before.
        view.scroll_request = ScrollRequest{3, 0.0f};
        PageToolInputs tools;
        tools.tool = c.tool;
        const auto frame_with = [&] {
            gui.run([&](ImDrawList&) {
                page_view_area(view, caches, pages, frame, tools, nullptr, nullptr,
                               page_step_table());
            });
        };
        io.MousePos = {400, 400};
        frame_with();
        frame_with();  // hovered from here on
        const ViewRect before = on_screen(3);
        // The press gets a frame of its own at y 400, so that the drag is measured from there.
        io.MouseDown[c.button] = true;
        frame_with();
        for (int step = 1; step <= 4; ++step) {
            // Four steps of 30 points upwards, 120 in all, which a panning page has to follow one
            // to one.
            io.MousePos = {400, 400.0f - 30.0f * float(step)};
            frame_with();
        }
        io.MouseDown[c.button] = false;
        frame_with();
        frame_with();
        const ViewRect after = on_screen(3);
        EXPECT_NEAR(before.min_y - after.min_y, c.pans ? 120.0f : 0.0f, 1.0f);
        // The pointer moved only vertically, so the page may not shift sideways at all.
        EXPECT_EQ(after.min_x, before.min_x);
        EXPECT_FALSE(frame.hand_pan.button) << "released";
        io.MousePos = {400, 400};
    }
}

TEST_F(PageViewFixture, DraggingTheFloatingScrollBarScrollsByTheBarNotByHand) {
    // With the Hand tool a drag over the pages would pull them along with
    // the pointer; on the scroll bar it moves the view as the bar says.
    PageToolInputs tools;
    tools.tool = PageTool::Hand;
    const auto frame_with = [&] {
        gui.run([&](ImDrawList&) {
            page_view_area(view, caches, pages, frame, tools, nullptr, nullptr, page_step_table());
        });
    };
    view.scroll_request = ScrollRequest{3, 0.0f};
    frame_with();
    frame_with();
    // ImGui builds a child window's name from its parent's name and an id, hence the search for a
    // part of the name.
    const ImGuiWindow* scope = nullptr;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).find("page-view-scope") != std::string_view::npos)
            scope = window;
    ASSERT_NE(scope, nullptr);
    const float height = scope->InnerRect.GetHeight();
    const float max = scope->ScrollMax.y;
    ASSERT_GT(max, 0.0f);
    // Works out where the bar's grab is: its length relates to the track as the view does to the
    // content. With a height of 700 and a scroll maximum of 2100 it is 175 long and can travel
    // 525; scrolled to 1050, its middle is 262.5 + 87.5 = 350 below the top.
    const float grab = height * height / (height + max);
    const float travel = height - grab;
    const float grab_middle =
        std::floor(scope->InnerRect.Min.y + travel * scope->Scroll.y / max + grab / 2);
    const float x = scope->InnerRect.Max.x - 2.0f;

    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {x, grab_middle};
    // Lets the bar see the pointer before the button goes down.
    frame_with();
    const ViewRect before = on_screen(3);
    io.MouseDown[ImGuiMouseButton_Left] = true;
    frame_with();
    for (int step = 1; step <= 4; ++step) {
        io.MousePos = {x, grab_middle + 5.0f * float(step)};
        frame_with();
    }
    io.MouseDown[ImGuiMouseButton_Left] = false;
    frame_with();
    frame_with();
    const ViewRect after = on_screen(3);
    // The grab moved 20 points, each worth max / travel of scrolling: with 2100 / 525 that is 4,
    // so the pages rise by 80. A hand drag would have moved them down with the pointer.
    EXPECT_NEAR(before.min_y - after.min_y, 20.0f * max / travel, 2.0f);
    EXPECT_FALSE(frame.hand_pan.button) << "no hand drag began";
}

}  // namespace
}  // namespace ts::ui
