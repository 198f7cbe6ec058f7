/*
 * Translates one page's pointer input for the current frame into changes of the shared link tool
 * state. The step checks that editing is possible, then hands over to the handler for the active
 * tool. For the link tool a running drag comes first, then secondary click, click and drag start.
 * Dialogs and menus are not opened here: requests and targets are left in the state for others to
 * take.
 */
#include "ui/links/link_tool_step.hpp"

#include <imgui.h>

#include <optional>
#include <utility>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/links/page_links.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

// Holds references only, so it must not outlive the step call that builds it.
struct LinkPage {
    PageStepContext& step;
    AreaToolInputs& tools;
    LinkToolState& links;
    const PagePointer& p;
};

std::optional<PageLink> hit_link(const LinkPage& lp, ViewPoint at) {
    const PageStepContext& step = lp.step;
    const annot::LinkInfo* link = page_link_at(lp.tools.page_links, step.page, step.geometry,
                                               step.inputs.pages[step.page], at);
    if (!link) return std::nullopt;
    // The link's own index is kept, not its position in the list.
    return PageLink{step.page, link->index};
}

// On release the area, kept on the page, becomes a new link when it is at
// least 4 by 4 points.
void finish_link_drag(LinkPage& lp) {
    const PageStepContext& step = lp.step;
    // Requires a drag in progress, since the optional is dereferenced unchecked. Clearing it first
    // means a drag too small to count ends as well.
    const LinkDrag drag = *std::exchange(lp.links.link_drag, std::nullopt);
    // With no pointer position the start stands in for the end, giving an empty rectangle that the
    // size test drops. Clamping comes before that test, so only the part on the page counts.
    const ViewRect r =
        clamped_drag_rect(drag.start, lp.p.latest.value_or(drag.start), step.geometry.rect);
    if (r.width() < kMinLinkSide || r.height() < kMinLinkSide) return;
    const auto& pages = step.inputs.pages;
    // Screen y runs down and PDF y runs up: on an unzoomed page 300 points high, y 45 to 55
    // becomes 255 to 245, and the stored area runs from 245 to 255.
    const PdfPoint a = screen_to_page_point(step.geometry, pages, step.page, {r.min_x, r.min_y});
    const PdfPoint b = screen_to_page_point(step.geometry, pages, step.page, {r.max_x, r.max_y});
    lp.links.new_link_request = NewLinkRequest{step.page, pdf_rect(a, b)};
}

void open_page_link(LinkToolState& links, PageLink link) {
    links.selected_link = link;
    links.link_edit_request = link;
    // Forgetting the click keeps a third click from pairing with the second and opening the link
    // again.
    links.link_last_click.reset();
}

// A click selects the link under it; the second click on the same link
// within half a second, or the toolkit's double click, opens it.
void link_click(LinkPage& lp, std::optional<PageLink> hit) {
    LinkToolState& links = lp.links;
    if (!hit) {
        links.link_last_click.reset();
        links.selected_link.reset();
        return;
    }
    const double now = lp.p.now;
    const auto& last = links.link_last_click;
    // The limit is exclusive: clicks 31/64 s apart open the link, 32/64 s apart only select it.
    const bool again = last && last->link == *hit && now - last->time < kLinkDoubleClickTime;
    if (lp.p.click_count == 2 || again) {
        open_page_link(links, *hit);
        return;
    }
    links.link_last_click = LinkClick{now, *hit};
    links.selected_link = hit;
}

// Whether the links tool took the pointer on this page.
bool links_tool_pointer(LinkPage& lp) {
    const PageStepContext& step = lp.step;
    const PagePointer& p = lp.p;
    // Tested before the page bounds, so a drag goes on when the pointer leaves the page. Checking
    // the button as well ends a drag whose stop was not reported.
    if (lp.links.link_drag && lp.links.link_drag->page == step.page) {
        if (p.drag_stopped || !ImGui::IsMouseDown(ImGuiMouseButton_Left)) finish_link_drag(lp);
        return true;
    }
    if (!p.latest || !step.geometry.rect.contains(*p.latest)) return false;
    const std::optional<PageLink> hit = hit_link(lp, *p.latest);
    set_pointer_shape(ImGui::GetCurrentContext(),
                      hit ? PointerShape::PointingHand : PointerShape::Crosshair);
    lp.step.facts.cursor_free = false;
    if (hit && p.secondary_clicked) {
        lp.links.selected_link = hit;
        lp.links.link_menu_target = hit;
        return true;
    }
    if (p.clicked) {
        link_click(lp, hit);
        return true;
    }
    if (p.drag_started) {
        // The drag starts where the button went down, as the pointer has already moved by the time
        // a drag is recognised.
        lp.links.link_drag = LinkDrag{step.page, p.press_origin.value_or(*p.latest)};
        return true;
    }
    // A held button counts as taken even before a drag begins.
    return p.held;
}

// The select tool leaves the selection alone: a secondary click on a link
// only names the link for the page menu.
void select_tool_link_menu(LinkPage& lp) {
    const PagePointer& p = lp.p;
    if (!p.secondary_clicked || !p.latest || !lp.step.geometry.rect.contains(*p.latest)) return;
    if (const std::optional<PageLink> hit = hit_link(lp, *p.latest))
        lp.links.link_menu_target = hit;
}

}  // namespace

void links_tool_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    // The page bound also protects hit_link, which indexes the page list unchecked.
    if (!in.area_tools || in.view_locked || !in.area_tools->modify_allowed ||
        step.page >= in.pages.size())
        return;
    AreaToolInputs& tools = *in.area_tools;
    LinkPage lp{step, tools, tools.state.links, in.area.overlays.pointer};
    if (tools.tool == PageTool::Link) {
        if (links_tool_pointer(lp)) step.facts.pointer_taken = true;
    } else if (tools.tool == PageTool::Select) {
        select_tool_link_menu(lp);
    }
}

}  // namespace ts::ui
