#pragma once
// Test helpers for the modal windows: whether one was drawn this frame,
// where it stands, and where its right-to-left button row puts a button.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <span>
#include <string_view>

#include "ui/testing/app_frames.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui::testing {

inline ImGuiWindow* modal_window(AppFrames& frames, const char* id) {
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    ImGuiWindow* window = ImGui::FindWindowByName(id);
    return window != nullptr && window->Active ? window : nullptr;
}

// A frame of the App with a pop-up drawn inside `window` after it, opened
// when asked (as a menu or a combo's list is).
inline void frame_with_popup_in(AppFrames& frames, const char* window, bool open) {
    frames.shell.frame([&](ShellContext& context) {
        frame_logic(frames.app, context);
        frame_ui(frames.app, context);
        ImGui::Begin(window);
        if (open) ImGui::OpenPopup("a-popup");
        if (ImGui::BeginPopup("a-popup")) {
            ImGui::TextUnformatted("choice");
            ImGui::EndPopup();
        }
        ImGui::End();
    });
}

inline bool any_popup_open(AppFrames& frames) {
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    return ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

// Back-to-front position among the context's windows.
inline int display_index(AppFrames& frames, const char* id) {
    ImGuiWindow* window = modal_window(frames, id);
    if (window == nullptr) return -1;
    const ImVector<ImGuiWindow*>& windows = ImGui::GetCurrentContext()->Windows;
    for (int i = 0; i < windows.Size; ++i)
        if (windows[i] == window) return i;
    return -1;
}

// The centre of button `index` of the window's last row, laid out as
// right_to_left_buttons does (20 points of margin, 28 high, 8 apart).
inline ImVec2 row_button_centre(AppFrames& frames, const char* id,
                                std::span<const RowButton> buttons, std::size_t index) {
    ImGuiWindow* window = modal_window(frames, id);
    if (window == nullptr) return ImVec2(-1, -1);
    float right = window->Pos.x + window->Size.x - 20.0f;
    float left = right;
    for (std::size_t i = 0; i <= index; ++i) {
        left = right - buttons[i].gap_before - dialog_button_width(buttons[i].label);
        right = left - 8.0f;
    }
    const float width = dialog_button_width(buttons[index].label);
    return ImVec2(left + width * 0.5f, window->Pos.y + window->Size.y - 16.0f - 14.0f);
}

// A press and, the frame after, the release that makes it a click.
inline void click_at(AppFrames& frames, ImVec2 at) {
    frames.shell.click(at);
    frames.frame();
    frames.frame();
}

// The middle of the item `label` names in `window`, found by moving the
// pointer down the column at `x` (relative to the window's content start)
// until the toolkit reports the item hovered.
inline std::optional<ImVec2> find_item(AppFrames& frames, ImGuiWindow* window, const char* label,
                                       float x) {
    if (window == nullptr) return std::nullopt;
    const ImGuiID id = window->GetID(label);
    const ImVec2 start = window->DC.CursorStartPos;
    std::optional<float> top;
    for (float y = start.y; y < window->Pos.y + window->Size.y; y += 2.0f) {
        const ImVec2 at(start.x + x, y);
        frames.shell.move_pointer(at);
        frames.frame();
        const bool over = ImGui::GetCurrentContext()->HoveredId == id;
        if (over && !top) top = y;
        if (!over && top) return ImVec2(at.x, (*top + y) / 2.0f);
    }
    return std::nullopt;
}

inline void type_text(AppFrames& frames, const char* text) {
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    ImGui::GetIO().AddInputCharactersUTF8(text);
    frames.frame();
}

}  // namespace ts::ui::testing
