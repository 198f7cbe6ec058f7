#pragma once
// Scroll bars that float over a window's content instead of taking room
// beside it: thin at rest, the style's full width while the pointer is over
// one or it is dragged, in the foreground colour of ImGui's scroll bar
// grabs. The whole full width takes the pointer, so a thin bar is as easy
// to grab as a wide one.
//
// The window is begun with ImGuiWindowFlags_NoScrollbar. Construct right
// after Begin, so that the bars take the pointer before the content below
// them does; paint() before End. Dragging asks for a scroll offset, which
// the caller applies (ImGui::SetScrollX/Y, or its own scrolling).
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>

namespace ts::ui {

class FloatingScrollBars {
  public:
    FloatingScrollBars();

    // The offset a drag of a bar asks for this frame; none while no bar is
    // dragged.
    const std::optional<ImVec2>& scroll_request() const { return request_; }
    // The pointer is over a bar or drags one: the content should not react.
    bool has_pointer() const { return has_pointer_; }
    // The grab as it is painted (empty when the axis does not scroll).
    ImRect grab_rect(ImGuiAxis axis) const { return bars_[axis].grab; }
    // The zone that takes the pointer (empty when the axis does not scroll).
    ImRect hit_rect(ImGuiAxis axis) const { return bars_[axis].hit; }

    void paint() const;
    // Paints the bars and scrolls the window (from the next frame on) as a
    // drag asks: the whole of what a plain scrolled window needs before End.
    void finish() const;

  private:
    struct Bar {
        ImRect hit;
        ImRect grab;
        bool hovered = false;
        bool held = false;
    };
    Bar bars_[2];
    std::optional<ImVec2> request_;
    bool has_pointer_ = false;
};

}  // namespace ts::ui
