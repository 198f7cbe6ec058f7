#include "ui/canvas/page_view_area.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/view_requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

void page_view_area(ViewState& view, PageCaches& caches, std::span<const PageInfo> pages,
                    PageViewFrame& frame, const PageToolInputs& tools) {
    // Both scroll bars always show, so the space for pages does not depend
    // on the zoom.
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float bar = ImGui::GetStyle().ScrollbarSize;
    view.viewport_size = {std::max(avail.x - bar, 0.0f), std::max(avail.y - bar, 0.0f)};
    layout_pages(view, pages, frame.layout);
    view.zoom = frame.layout.zoom;

    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowContentSize(
        {frame.layout.content_size.width, frame.layout.content_size.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar |
                             ImGuiWindowFlags_AlwaysVerticalScrollbar |
                             ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    if (io.KeyCtrl) flags |= ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::BeginChild("page-view-scope", avail, false, flags);

    const ImVec2 corner = ImGui::GetWindowPos();
    view.visible_rect = {corner.x, corner.y, corner.x + view.viewport_size.width,
                         corner.y + view.viewport_size.height};
    const ViewPoint before{ImGui::GetScrollX(), ImGui::GetScrollY()};
    const ViewPoint scroll = resolve_view_requests(view, frame.layout, before);
    // The painter moves the pages to it in this frame.
    frame.scroll = scroll;

    if (io.KeyCtrl && io.MouseWheel != 0 && ImGui::IsWindowHovered()) {
        set_zoom_at(view, view.zoom * std::pow(kWheelZoomStep, io.MouseWheel),
                    {io.MousePos.x, io.MousePos.y});
    }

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
    inputs.scroll_correction.request = {scroll.x - before.x, scroll.y - before.y};
    inputs.track_pressed_page = true;
    inputs.view_rect = view.visible_rect;
    inputs.pixels_per_point = ppp;
    inputs.render_scale = render_scale(view.zoom, ppp);
    inputs.render_scale_key = scale_key(inputs.render_scale);
    inputs.border_colour = palette.border;
    inputs.placeholder_text_colour = palette.text_muted;
    inputs.shadow_colour = palette.shadow;
    inputs.tools = tools;
    frame.painted =
        paint_document_pages(inputs, {before.x, before.y, before.x + view.viewport_size.width,
                                      before.y + view.viewport_size.height});

    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace ts::ui
