#include "ui/widgets/multiline_box.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

MultilineBox multiline_box(const char* id, std::string& text, int rows, std::string_view hint,
                           const ThemePalette& palette) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height =
        ImGui::GetTextLineHeight() * static_cast<float>(rows) + style.FramePadding.y * 2.0f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InputTextMultiline(id, &text, ImVec2(-1.0f, height));
    MultilineBox box;
    // Enter with Ctrl ends the editing, so the box may have let go of the
    // focus in the very frame of the key.
    box.focused = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    const ImGuiIO& io = ImGui::GetIO();
    box.ctrl_enter = box.focused && io.KeyCtrl &&
                     (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)));
    if (box.ctrl_enter) ImGui::SetKeyboardFocusHere(-1);
    if (text.empty() && !hint.empty()) {
        const std::string shown(hint);
        ImGui::GetWindowDrawList()->AddText(
            ImVec2(at.x + style.FramePadding.x, at.y + style.FramePadding.y),
            to_imgui(palette.text_secondary), shown.c_str());
    }
    return box;
}

}  // namespace ts::ui
