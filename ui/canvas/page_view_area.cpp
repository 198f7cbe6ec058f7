#include "ui/canvas/page_view_area.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/view_requests.hpp"
#include "ui/canvas/wheel_momentum.hpp"
#include "ui/motion/motion.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/scroll_bars.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

constexpr float kNoWheelZoom = 0.001f;  // a factor this close to 1 zooms nothing

// The wheel's points of this frame in scroll terms (positive towards the
// end), the way the toolkit would scroll a window: five font heights a
// notch down, two across; Shift turns the wheel sideways.
ViewPoint wheel_points(const ImGuiIO& io, ViewSize view) {
    const float font = ImGui::GetFontSize();
    float across = io.MouseWheelH, down = io.MouseWheel;
    if (io.KeyShift) {
        across = down;
        down = 0;
    }
    return {-across * std::floor(std::min(2 * font, 0.67f * view.width)),
            -down * std::floor(std::min(5 * font, 0.67f * view.height))};
}

// The glide stops where the content ends.
void stop_glide_at_the_ends(WheelMomentum& momentum, float scroll_y, float max_y) {
    if ((momentum.velocity < 0 && scroll_y <= 0) || (momentum.velocity > 0 && scroll_y >= max_y))
        momentum.velocity = 0;
}

}  // namespace

void page_view_area(ViewState& view, PageCaches& caches, std::span<const PageInfo> pages,
                    PageViewFrame& frame, const PageToolInputs& tools, AreaToolInputs* area_tools,
                    CommentLayerInputs* comment_layer, PageStepTable steps) {
    // The scroll bars float over the pages, so the space for pages does not
    // depend on the zoom.
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    view.viewport_size = {std::max(avail.x, 0.0f), std::max(avail.y, 0.0f)};
    layout_pages(view, pages, frame.layout);
    view.zoom = frame.layout.zoom;

    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowContentSize(
        {frame.layout.content_size.width, frame.layout.content_size.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    // The view scrolls with the wheel itself, for the streaks and the glide.
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::BeginChild("page-view-scope", avail, false, flags);
    // Before the pages, so that the bars take the pointer first.
    const FloatingScrollBars bars;

    const ImVec2 corner = ImGui::GetWindowPos();
    view.visible_rect = {corner.x, corner.y, corner.x + view.viewport_size.width,
                         corner.y + view.viewport_size.height};
    const ViewPoint before{ImGui::GetScrollX(), ImGui::GetScrollY()};
    const ViewPoint scroll = resolve_view_requests(view, frame.layout, before);
    // The painter moves the pages to it in this frame.
    frame.scroll = scroll;

    const bool hovered = ImGui::IsWindowHovered() && !bars.has_pointer();
    // Ctrl+wheel and pinch, taken from the raw input under reduced motion.
    const float wheel_zoom = wheel_zoom_motion(ImGui::GetCurrentContext());
    if (hovered && std::abs(wheel_zoom - 1.0f) > kNoWheelZoom)
        set_zoom_at(view, view.zoom * wheel_zoom, {io.MousePos.x, io.MousePos.y});
    const bool hand_tool = tools.tool == PageTool::Hand;
    const ViewPoint pan = hand_pan_delta(frame.hand_pan, hovered, hand_tool);
    const ViewPoint wheel =
        hovered && !io.KeyCtrl ? wheel_points(io, view.viewport_size) : ViewPoint{};
    stop_glide_at_the_ends(view.scroll_momentum, scroll.y, ImGui::GetScrollMaxY());
    const ViewPoint wheel_delta =
        wheel_scroll_delta(view.scroll_momentum, wheel, ImGui::GetTime(), io.DeltaTime,
                           toolkit_style(ImGui::GetCurrentContext()).scroll.duration_max);

    const float ppp = io.DisplayFramebufferScale.y;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    PagePaintInputs inputs{view,
                           caches,
                           frame.area,
                           pages,
                           frame.layout.page_order,
                           frame.layout.page_rects,
                           frame.layout.content_size};
    inputs.row_tops = frame.layout.row_tops;
    inputs.row_bottoms = frame.layout.row_bottoms;
    // A dragged scroll bar moves the view as a hand drag does.
    const ViewPoint bar_drag =
        bars.scroll_request()
            ? ViewPoint{bars.scroll_request()->x - scroll.x, bars.scroll_request()->y - scroll.y}
            : ViewPoint{};
    inputs.scroll_correction.request = {scroll.x - before.x + pan.x + bar_drag.x,
                                        scroll.y - before.y + pan.y + bar_drag.y};
    inputs.hand_cursor = hand_tool;
    inputs.scroll_correction.momentum = wheel_delta;
    inputs.track_pressed_page = true;
    inputs.view_rect = view.visible_rect;
    inputs.pixels_per_point = ppp;
    inputs.render_scale = render_scale(view.zoom, ppp);
    inputs.render_scale_key = scale_key(inputs.render_scale);
    inputs.border_colour = palette.border;
    inputs.placeholder_text_colour = palette.text_muted;
    inputs.shadow_colour = palette.shadow;
    inputs.tools = tools;
    inputs.area_tools = area_tools;
    inputs.comment_layer = comment_layer;
    inputs.steps = steps;
    frame.painted =
        paint_document_pages(inputs, {before.x, before.y, before.x + view.viewport_size.width,
                                      before.y + view.viewport_size.height});
    if (frame.hand_pan.button) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Grabbing);

    bars.paint();
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace ts::ui
