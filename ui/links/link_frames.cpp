/*
 * Paints link outlines for one page from state it only reads; the pointer handling elsewhere fills
 * that state. Stored links are stroked first and the rectangle of a drag in progress last, so the
 * new area lies on top of them. Without the link tool active nothing is drawn.
 */
#include "ui/links/link_frames.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/canvas/page_painting.hpp"
#include "ui/links/page_links.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

void link_frames_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || in.area_tools->tool != PageTool::Link || step.page >= in.pages.size())
        return;
    const AreaToolInputs& tools = *in.area_tools;
    const LinkToolState& links = tools.state.links;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const annot::LinkInfo& link : tools.page_links) {
        if (link.page != step.page) continue;
        const ViewRect r = link_screen_rect(step.geometry, in.pages[step.page], link);
        const bool selected = links.selected_link == PageLink{step.page, link.index};
        const Color32 colour =
            selected ? kLinkFrameColour : scale(kLinkFrameColour, kOtherLinkFactor);
        stroke_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, to_imgui(colour), 0,
                    selected ? 2.0f : 1.0f, StrokeKind::Outside);
    }
    // The drag records only its start, so the latest pointer position supplies the opposite
    // corner, and a frame without one draws no area.
    const std::optional<ViewPoint> pointer = in.area.overlays.pointer.latest;
    if (!links.link_drag || links.link_drag->page != step.page || !pointer) return;
    const ViewPoint a = links.link_drag->start;
    // A drag may run in any direction: from (390, 260) to (320, 150) the corners become (320, 150)
    // and (390, 260).
    const ImVec2 min{std::min(a.x, pointer->x), std::min(a.y, pointer->y)};
    const ImVec2 max{std::max(a.x, pointer->x), std::max(a.y, pointer->y)};
    fill_rect(draw, min, max, to_imgui(kNewLinkFill), 0);
    stroke_rect(draw, min, max, to_imgui(kLinkFrameColour), 0, 1.0f, StrokeKind::Inside);
}

}  // namespace ts::ui
