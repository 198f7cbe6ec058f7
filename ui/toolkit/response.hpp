#pragma once
// What one interactive widget saw of the input in this frame.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

namespace ts::ui {

struct Response {
    ImGuiID id = 0;
    ImRect rect;
    bool hovered = false;
    // A primary click also comes from keyboard activation (Enter, Space).
    bool clicked = false;
    bool secondary_clicked = false;
    bool middle_clicked = false;
    // Successive clicks of the primary button at the press (2 = double).
    int click_count = 0;
    bool pointer_down_on = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    bool has_focus = false;
    // The focus came from the keyboard: the item shows its focus ring.
    bool keyboard_focused = false;
    // No touch input under GLFW.
    bool long_touched = false;
};

// Claims `size` at the cursor of the current window as one interactive item
// under `str_id` and reports its input. Call between Begin and End.
Response interact(const char* str_id, ImVec2 size);

// As interact, for a rectangle the caller placed (no layout space taken).
// With `allow_overlap`, widgets submitted later on top take the pointer.
Response interact_rect(ImGuiID id, const ImRect& rect, bool allow_overlap = false);

// Adds an item the pointer can press. The toolkit does not keep such an
// item's press alive by itself, so a press held over more than one frame
// would be dropped before its release and the click lost.
bool add_pressable_item(const ImRect& rect, ImGuiID id);

// Whether what is drawn now stands inside a disabled scope (BeginDisabled).
bool drawing_disabled();

}  // namespace ts::ui
