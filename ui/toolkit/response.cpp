#include "ui/toolkit/response.hpp"

#include <utility>

#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

struct DragMemory {
    bool dragging = false;
    // The pointer lay over the rectangle in the frame before.
    bool pointer_was_inside = false;
};

}  // namespace

Response interact(const char* str_id, ImVec2 size) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect rect(window->DC.CursorPos,
                      ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    ImGui::ItemSize(size);
    return interact_rect(window->GetID(str_id), rect);
}

bool add_pressable_item(const ImRect& rect, ImGuiID id) {
    if (!ImGui::ItemAdd(rect, id)) return false;
    if (ImGui::GetActiveID() == id) ImGui::KeepAliveID(id);
    return true;
}

Response interact_rect(ImGuiID id, const ImRect& rect, bool allow_overlap) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    Response r;
    r.id = id;
    r.rect = rect;
    // A control scrolled out of its window's view is a stop too: Tab
    // scrolls it into view.
    if (!window->SkipItems) note_focus_stop(r.id, r.rect);
    if (!add_pressable_item(r.rect, r.id)) return r;

    bool hovered = false;
    bool held = false;
    DragMemory& drag = memory_get_or_insert<DragMemory>(&g, memory_id("drag", r.id));
    const bool pointer_was_inside = std::exchange(
        drag.pointer_was_inside, ImGui::IsMousePosValid() && r.rect.Contains(g.IO.MousePos));
    ImGuiButtonFlags flags = ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                             ImGuiButtonFlags_MouseButtonMiddle;
    // The toolkit gives way to whatever item held the pointer in the frame
    // before: meant for a later item on top, it also swallowed a click in
    // the frame the pointer arrives from another item. Only an item that
    // took the pointer while it was over this one wins.
    if (allow_overlap && pointer_was_inside) flags |= ImGuiButtonFlags_AllowItemOverlap;
    const bool pressed = ImGui::ButtonBehavior(r.rect, r.id, &hovered, &held, flags);
    if (allow_overlap) ImGui::SetItemAllowOverlap();
    r.hovered = hovered;
    r.pointer_down_on = held;
    if (pressed) {
        // A press with no button released this frame came from the keyboard.
        const bool right = ImGui::IsMouseReleased(ImGuiMouseButton_Right);
        const bool middle = ImGui::IsMouseReleased(ImGuiMouseButton_Middle);
        r.secondary_clicked = right;
        r.middle_clicked = middle && !right;
        r.clicked = !r.secondary_clicked && !r.middle_clicked;
    }
    if (hovered) r.click_count = ImGui::GetMouseClickedCount(ImGuiMouseButton_Left);

    const bool dragging_now = held && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    r.drag_started = dragging_now && !drag.dragging;
    r.dragged = dragging_now;
    r.drag_stopped = drag.dragging && !dragging_now;
    drag.dragging = dragging_now;
    r.has_focus = g.NavId == r.id && g.NavWindow == window;
    r.keyboard_focused = r.has_focus && keyboard_focus_on(r.id);
    return r;
}

bool drawing_disabled() {
    return (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

}  // namespace ts::ui
