#include "ui/canvas/page_view_area.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/view_requests.hpp"

namespace ts::ui {

void page_view_area(ViewState& view, const PageCaches& caches, std::span<const PageInfo> pages,
                    PageViewFrame& frame) {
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
    const bool jumped = view.scroll_request || view.pending_position;
    const ViewPoint before{ImGui::GetScrollX(), ImGui::GetScrollY()};
    const ViewPoint scroll = resolve_view_requests(view, frame.layout, before);
    // The pages move at once; the scroll bars follow on the next frame.
    if (scroll.x != before.x) ImGui::SetScrollX(scroll.x);
    if (scroll.y != before.y) ImGui::SetScrollY(scroll.y);
    frame.scroll = scroll;

    if (io.KeyCtrl && io.MouseWheel != 0 && ImGui::IsWindowHovered()) {
        set_zoom_at(view, view.zoom * std::pow(kWheelZoomStep, io.MouseWheel),
                    {io.MousePos.x, io.MousePos.y});
    }

    frame.painted = paint_pages_standin(*ImGui::GetWindowDrawList(),
                                        {frame.layout,
                                         {corner.x - scroll.x, corner.y - scroll.y},
                                         view.visible_rect,
                                         view.view_rotation,
                                         render_scale(view.zoom, io.DisplayFramebufferScale.y),
                                         io.DisplayFramebufferScale.y,
                                         caches,
                                         pages});
    view.page_screen_rects = frame.painted.visible_pages;
    // A jump names its page; otherwise the page that shows most is current.
    if (!jumped)
        view.current_page =
            most_visible_page(view.page_screen_rects, view.visible_rect, view.current_page);

    ImGui::EndChild();
    ImGui::PopStyleVar();
}

std::uint64_t most_visible_page(std::span<const PageScreenRect> visible, const ViewRect& view_rect,
                                std::uint64_t current_page) {
    std::uint64_t best_page = current_page;
    float best = -1;
    for (const PageScreenRect& r : visible) {
        const float shown =
            std::min(r.rect.max_y, view_rect.max_y) - std::max(r.rect.min_y, view_rect.min_y);
        if (shown > best + 0.5f) {
            best = shown;
            best_page = r.page;
        }
    }
    return best_page;
}

}  // namespace ts::ui
