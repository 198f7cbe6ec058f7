/*
 * Handles and draws scroll bars laid over the current window's inner rectangle. The constructor
 * reads the pointer for each axis that scrolls, places its grab and notes a wanted scroll
 * position; finish paints the grabs and then hands that position to the window. What must outlast
 * a frame, the grip point and the animated width, is kept under the bar's id.
 */
#include "ui/toolkit/scroll_bars.hpp"

#include <algorithm>

#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

// The shortest grab, so that a long document keeps something to hold.
constexpr float kMinGrab = 24.0f;
// Room between a bar and the window's edge.
constexpr float kEdgeGap = 1.0f;

float along(const ImVec2& v, ImGuiAxis axis) { return axis == ImGuiAxis_X ? v.x : v.y; }

}  // namespace

FloatingScrollBars::FloatingScrollBars() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ToolkitStyle& style = toolkit_style(context);
    const float full = std::max(style.scroll_bar_width, style.scroll_bar_thin_width);
    const ImRect inner = window->InnerRect;
    const bool scrolls[2] = {window->ScrollMax.x > 0.0f, window->ScrollMax.y > 0.0f};
    // Starts from the present scroll because finish sets both axes: dragging one bar must leave
    // the other axis where it is.
    ImVec2 request = window->Scroll;
    for (const ImGuiAxis axis : {ImGuiAxis_X, ImGuiAxis_Y}) {
        if (!scrolls[axis]) continue;
        Bar& bar = bars_[axis];
        // Each bar stops short of the corner where the other one runs.
        const float corner = scrolls[axis ^ 1] ? full : 0.0f;
        bar.hit = axis == ImGuiAxis_Y
                      ? ImRect(inner.Max.x - full, inner.Min.y, inner.Max.x, inner.Max.y - corner)
                      : ImRect(inner.Min.x, inner.Max.y - full, inner.Max.x - corner, inner.Max.y);
        const float length = along(bar.hit.GetSize(), axis);
        // The other bar's corner can use up a tiny window's whole length. The reset also clears
        // the hit zone just set, and paint skips the empty grab.
        if (!(length > 0.0f)) {
            bar = {};
            continue;
        }
        const ImGuiID id =
            window->GetID(axis == ImGuiAxis_Y ? "#floating-scroll-y" : "#floating-scroll-x");
        ImGui::KeepAliveID(id);
        ImGui::ButtonBehavior(bar.hit, id, &bar.hovered, &bar.held, ImGuiButtonFlags_NoNavFocus);

        const float max = along(window->ScrollMax, axis);
        const float scroll = std::clamp(along(window->Scroll, axis), 0.0f, max);
        // The grab takes the visible share of the content: length 200 and max 600 give 200 * 200 /
        // 800 = 50. The inner min keeps the lower bound from passing the upper one, which clamp
        // requires, when the bar is shorter than kMinGrab.
        const float grab =
            std::clamp(length * length / (length + max), std::min(kMinGrab, length), length);
        const float travel = length - grab;
        const float start = along(bar.hit.Min, axis);
        const float grab_at = start + (max > 0.0f ? travel * scroll / max : 0.0f);
        // Where on the grab it was taken: the grab keeps that point under
        // the pointer; a press beside the grab takes it by its middle.
        const float pointer = along(ImGui::GetIO().MousePos, axis);
        float& held_at = memory_get_or_insert<float>(context, id);
        // Taken only in the frame the hold begins; later frames reuse the stored offset, or the
        // grab would slip under the pointer.
        if (bar.held && context->ActiveIdIsJustActivated) {
            const bool on_grab = pointer >= grab_at && pointer <= grab_at + grab;
            held_at = on_grab ? pointer - grab_at : grab / 2.0f;
        }
        float shown_at = grab_at;
        if (bar.held && travel > 0.0f) {
            shown_at = std::clamp(pointer - held_at, start, start + travel);
            (axis == ImGuiAxis_Y ? request.y : request.x) = (shown_at - start) / travel * max;
            request_ = request;
        }
        // Thin at rest; as wide as the hit zone while pointed at or held.
        const float width = animate_value(
            context, ImGui::GetIDWithSeed("width", nullptr, id),
            bar.hovered || bar.held ? full : style.scroll_bar_thin_width, style.animation_time);
        const float outer =
            axis == ImGuiAxis_Y ? bar.hit.Max.x - kEdgeGap : bar.hit.Max.y - kEdgeGap;
        bar.grab = axis == ImGuiAxis_Y ? ImRect(outer - width, shown_at, outer, shown_at + grab)
                                       : ImRect(shown_at, outer - width, shown_at + grab, outer);
        has_pointer_ = has_pointer_ || bar.hovered || bar.held;
    }
}

void FloatingScrollBars::paint() const {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The false replaces the clip rectangle in force instead of intersecting with it, so a
    // narrower one can't cut the bars at the edge.
    list->PushClipRect(ImGui::GetCurrentWindow()->InnerRect.Min,
                       ImGui::GetCurrentWindow()->InnerRect.Max, false);
    for (const Bar& bar : bars_) {
        if (bar.grab.GetWidth() <= 0.0f || bar.grab.GetHeight() <= 0.0f) continue;
        const ImGuiCol colour = bar.held      ? ImGuiCol_ScrollbarGrabActive
                                : bar.hovered ? ImGuiCol_ScrollbarGrabHovered
                                              : ImGuiCol_ScrollbarGrab;
        const float rounding = std::min(bar.grab.GetWidth(), bar.grab.GetHeight()) / 2.0f;
        list->AddRectFilled(bar.grab.Min, bar.grab.Max, ImGui::GetColorU32(colour), rounding);
    }
    list->PopClipRect();
}

void FloatingScrollBars::finish() const {
    paint();
    // Without a drag no scroll is set, so a target set elsewhere in the frame stands.
    if (!request_) return;
    ImGui::SetScrollX(request_->x);
    ImGui::SetScrollY(request_->y);
}

}  // namespace ts::ui
