#pragma once
// The text the widgets drawn by `draw` write to ImGui's log, for tests that
// read a panel or dialog as the user would. Call inside a frame.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace ts::ui {

template <typename Draw>
std::string logged_text(Draw&& draw) {
    ImGui::LogToBuffer();
    draw();
    std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    return text;
}

}  // namespace ts::ui
