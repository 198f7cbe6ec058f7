#pragma once
// Headless frames of a popup menu whose entries the test clicks by row.
#include <imgui.h>

#include <cfloat>
#include <functional>
#include <optional>

#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui::testing {

// A popup holding a column of buttons, clicked by the button's row.
struct MenuFrames {
    HeadlessFrame gui;
    bool open = false;
    bool open_wanted = false;
    ImVec2 first_button{};

    void frame(const std::function<void()>& body, std::optional<ImVec2> pointer, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = pointer.value_or(ImVec2{-FLT_MAX, -FLT_MAX});
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            if (open_wanted && !ImGui::IsPopupOpen("menu")) {
                ImGui::SetNextWindowPos({100, 100});
                ImGui::OpenPopup("menu");
            }
            open_wanted = false;
            open = ImGui::BeginPopup("menu");
            if (!open) return;
            first_button = ImGui::GetCursorScreenPos();
            body();
            ImGui::EndPopup();
        });
    }
    // The middle of the button in `row` (from 0), as laid out last frame.
    ImVec2 row(int row) const {
        const float step = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
        return {first_button.x + 8,
                first_button.y + step * float(row) + ImGui::GetFrameHeight() / 2};
    }
    // Opens the popup (unless it is open), then presses and releases on the
    // row; true when the popup is gone afterwards.
    bool click_row(const std::function<void()>& body, int index) {
        open_wanted = true;
        frame(body, std::nullopt, false);
        frame(body, std::nullopt, false);
        const ImVec2 at = row(index);
        frame(body, at, false);
        frame(body, at, true);
        frame(body, at, false);
        frame(body, std::nullopt, false);
        return !open;
    }
};

}  // namespace ts::ui::testing
