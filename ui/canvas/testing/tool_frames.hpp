#pragma once
// Frames of the page painter with the page tools on, driven by a pointer
// that the test moves and presses (positions relative to the content's
// top-left corner on the screen).
#include <imgui.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/page_tools/page_step_table.hpp"
#include "ui/testing/logged_text.hpp"

namespace ts::ui::testing {

struct ToolFrames {
    HeadlessFrame gui;
    std::vector<PageInfo> pages;
    std::vector<std::uint64_t> order;
    std::vector<ViewRect> rects;
    ViewState view;
    PageCaches caches;
    PageAreaState area;
    PageToolState state;
    std::optional<engine::DocumentEdit> pending_edit;
    PageTool tool = PageTool::Select;
    bool allowed = true;  // placement, crop and changes
    bool click_consumed = false;
    CommentLayerInputs* comments = nullptr;  // the comment layer, when on
    const CustomStamp* custom_stamp = nullptr;
    PrepareInputs* prepare = nullptr;     // Prepare Form mode, when on
    FormFillInputs* form_fill = nullptr;  // the form's fields, when it has some
    std::vector<annot::LinkInfo> links;   // the document's links
    float frame_seconds = 1.0f / 60;
    ViewRect viewport{0, 0, 900, 700};
    ImVec2 origin{};
    std::string texts;  // what the last frame's painting wrote to the log

    // Pages one below the other at x = 0, 10 points apart, each laid out at
    // its displayed size (sides swapped for a quarter-turned view).
    void lay_out(std::vector<PageInfo> laid, std::uint16_t view_rotation = 0) {
        pages = std::move(laid);
        view.view_rotation = view_rotation;
        order.clear();
        rects.clear();
        float y = 0;
        for (std::uint64_t p = 0; p < pages.size(); ++p) {
            float w = pages[p].width, h = pages[p].height;
            if (view_rotation % 180 == 90) std::swap(w, h);
            order.push_back(p);
            rects.push_back({0, y, w, y + h});
            y += h + 10;
        }
        frame(std::nullopt, false);  // finds the origin
    }

    // One frame with the pointer at `at` (none: unknown), the primary
    // button down or up; its draw list.
    ImDrawList& frame(std::optional<ViewPoint> at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = frame_seconds;
        io.MousePos = at ? ImVec2{origin.x + at->x, origin.y + at->y} : ImVec2{-FLT_MAX, -FLT_MAX};
        io.MouseDown[ImGuiMouseButton_Left] = down;
        return gui.run([&](ImDrawList&) {
            origin = ImGui::GetCursorScreenPos();
            PagePaintInputs in{view, caches, area, pages, order, rects, {1000, 1e6f}};
            in.view_rect = {origin.x, origin.y, origin.x + viewport.width(),
                            origin.y + viewport.height()};
            in.tools.tool = tool;
            in.tools.document_changes_allowed = allowed;
            AreaToolInputs tools{state, pending_edit};
            tools.tool = tool;
            tools.placement_enabled = tools.crop_allowed = tools.modify_allowed = allowed;
            tools.author = "Ann";
            tools.custom_stamp = custom_stamp;
            tools.prepare = prepare;
            tools.form_fill = form_fill;
            tools.page_links = links;
            in.area_tools = &tools;
            in.comment_layer = comments;
            in.steps = page_step_table();
            texts = logged_text([&] { paint_document_pages(in, viewport); });
            click_consumed = tools.click_consumed;
        });
    }

    void click(ViewPoint at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
    }

    // A secondary press and release at the point, one frame each.
    void right_click(ViewPoint at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[ImGuiMouseButton_Right] = true;
        frame(at, false);
        io.MouseDown[ImGuiMouseButton_Right] = false;
        frame(at, false);
    }

    void press_and_move(ViewPoint from, ViewPoint to) {
        frame(from, false);
        frame(from, true);
        frame(ViewPoint{(from.x + to.x) / 2, (from.y + to.y) / 2}, true);
        frame(to, true);
    }

    void drag(ViewPoint from, ViewPoint to) {
        press_and_move(from, to);
        frame(to, false);
    }

    // A drag that passes `via` first: the toolkit takes a press for a drag
    // only once it has moved 6 points.
    void drag_via(ViewPoint from, ViewPoint via, ViewPoint to) {
        press_and_move(from, via);
        frame(to, true);
        frame(to, false);
    }

    // A content point as the screen point the tools see.
    ViewPoint screen(ViewPoint at) const { return {origin.x + at.x, origin.y + at.y}; }
};

}  // namespace ts::ui::testing
