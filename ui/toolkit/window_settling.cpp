#include "ui/toolkit/window_settling.hpp"

#include <cmath>

#include <imgui_internal.h>

namespace ts::ui {
namespace {

// Hidden this frame to be measured, and shown in the next. A child window
// is also hidden while it lies outside its parent's clip (scrolled out of
// view), or with its parent, for as long as that lasts: no next frame
// changes that.
bool measuring(const ImGuiWindow& window) {
    const bool child = (window.Flags & ImGuiWindowFlags_ChildWindow) != 0;
    return window.HiddenFramesCannotSkipItems > 0 ||
           (window.HiddenFramesCanSkipItems > 0 && !child);
}

// The toolkit's own rule, at the next Begin, for whether a scroll bar shows:
// the contents this frame laid out, with the padding, against the room the
// window had this frame.
bool scrollbars_change(const ImGuiWindow& window, const ImGuiStyle& style) {
    if (window.Collapsed) return false;
    const ImGuiWindowFlags flags = window.Flags;
    const auto extent = [](float explicit_size, float start, float end) {
        return explicit_size != 0.0f ? explicit_size : std::floor(end - start);
    };
    const ImVec2 needed(
        extent(window.ContentSizeExplicit.x, window.DC.CursorStartPos.x, window.DC.CursorMaxPos.x) +
            window.WindowPadding.x * 2.0f,
        extent(window.ContentSizeExplicit.y, window.DC.CursorStartPos.y, window.DC.CursorMaxPos.y) +
            window.WindowPadding.y * 2.0f);
    const ImVec2 room(window.InnerRect.GetWidth() + window.ScrollbarSizes.x,
                      window.InnerRect.GetHeight() + window.ScrollbarSizes.y);
    const bool no_scrollbar = (flags & ImGuiWindowFlags_NoScrollbar) != 0;
    const bool next_y = (flags & ImGuiWindowFlags_AlwaysVerticalScrollbar) != 0 ||
                        (needed.y > room.y && !no_scrollbar);
    const float bar = next_y ? style.ScrollbarSize : 0.0f;
    const bool next_x = (flags & ImGuiWindowFlags_AlwaysHorizontalScrollbar) != 0 ||
                        (needed.x > room.x - bar && !no_scrollbar &&
                         (flags & ImGuiWindowFlags_HorizontalScrollbar) != 0);
    return next_y != window.ScrollbarY || next_x != window.ScrollbarX;
}

// A window sized to its contents takes, in the next frame, the size of
// this frame's contents, on each axis its caller does not size itself. An
// axis that took the size foreseen in the last frame follows its contents;
// one that did not is sized by the caller (or a constraint) and left alone.
// What was foreseen stays in the window's own storage, taken once a frame.
bool resizes_to_contents(ImGuiWindow& window, int frame) {
    if ((window.Flags & ImGuiWindowFlags_AlwaysAutoResize) == 0 || window.Collapsed) return false;
    static const ImGuiID kFrame = ImHashStr("tessolan-foreseen-frame");
    static const ImGuiID kWidth = ImHashStr("tessolan-foreseen-width");
    static const ImGuiID kHeight = ImHashStr("tessolan-foreseen-height");
    static const ImGuiID kLastFrame = ImHashStr("tessolan-last-foreseen-frame");
    static const ImGuiID kLastWidth = ImHashStr("tessolan-last-foreseen-width");
    static const ImGuiID kLastHeight = ImHashStr("tessolan-last-foreseen-height");
    ImGuiStorage& storage = window.StateStorage;
    const ImVec2 next = ImGui::CalcWindowNextAutoFitSize(&window);
    if (storage.GetInt(kFrame, -1) != frame) {
        storage.SetInt(kLastFrame, storage.GetInt(kFrame, -1));
        storage.SetFloat(kLastWidth, storage.GetFloat(kWidth));
        storage.SetFloat(kLastHeight, storage.GetFloat(kHeight));
        storage.SetInt(kFrame, frame);
        storage.SetFloat(kWidth, next.x);
        storage.SetFloat(kHeight, next.y);
    }
    if (storage.GetInt(kLastFrame, -1) != frame - 1) return false;
    const auto changes = [](float foreseen, float size, float next_size) {
        return std::abs(foreseen - size) < 0.5f && std::abs(next_size - size) >= 0.5f;
    };
    return changes(storage.GetFloat(kLastWidth), window.SizeFull.x, next.x) ||
           changes(storage.GetFloat(kLastHeight), window.SizeFull.y, next.y);
}

}  // namespace

bool windows_settling(ImGuiContext* context) {
    ImGuiContext* const current = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);  // the toolkit's sizing reads the current one
    bool settling = false;
    // Every window, for what each foresees of its size.
    for (ImGuiWindow* window : context->Windows) {
        if (!window->Active) continue;
        const bool resizes = resizes_to_contents(*window, context->FrameCount);
        settling = settling || resizes || measuring(*window) ||
                   scrollbars_change(*window, context->Style);
    }
    ImGui::SetCurrentContext(current);
    return settling;
}

bool SettlingFrames::next_frame_due(ImGuiContext* context, bool had_input) {
    if (had_input) in_a_row_ = 0;
    if (!windows_settling(context)) {
        in_a_row_ = 0;
        return false;
    }
    return ++in_a_row_ <= kMost;
}

}  // namespace ts::ui
