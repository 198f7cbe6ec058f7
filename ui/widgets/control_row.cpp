#include "ui/widgets/control_row.hpp"

#include <algorithm>
#include <string>

#include "ui/i18n/languages.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

ControlRow::ControlRow()
    : right_to_left_(current_language().right_to_left),
      start_(ImGui::GetCursorScreenPos()),
      right_(start_.x + ImGui::GetContentRegionAvail().x) {}

void ControlRow::place(float width, float height) {
    const float frame = ImGui::GetFrameHeight();
    const float lower = std::max(0.0f, (frame - (height > 0.0f ? height : frame)) * 0.5f);
    // SameLine keeps the line's text offset; the position is then set anew,
    // since the line's top would follow a lowered control.
    if (placed_) ImGui::SameLine();
    float x = ImGui::GetCursorScreenPos().x;
    if (right_to_left_) {
        x = right_ - width;
        right_ = x - ImGui::GetStyle().ItemSpacing.x;
    }
    ImGui::SetCursorScreenPos(ImVec2(x, start_.y + lower));
    placed_ = true;
}

float label_width(std::string_view text) {
    std::string storage;
    const std::string shown(text_for_imgui(text, storage));
    return ImGui::CalcTextSize(shown.c_str(), nullptr, true).x;
}

}  // namespace ts::ui
