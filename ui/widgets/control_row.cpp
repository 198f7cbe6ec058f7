#include "ui/widgets/control_row.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/i18n/languages.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

float row_width_or_available(float width) {
    return width < 0.0f ? ImGui::GetContentRegionAvail().x : width;
}

}  // namespace

ControlRow::ControlRow(float width)
    : right_to_left_(current_language().right_to_left),
      start_(ImGui::GetCursorScreenPos()),
      left_(start_.x + row_width_or_available(width)) {}

void ControlRow::place(float width, float height, float spacing) {
    const float frame = ImGui::GetFrameHeight();
    const float lower = std::max(0.0f, (frame - (height > 0.0f ? height : frame)) * 0.5f);
    // SameLine keeps the line's text offset; the position is then set anew,
    // since the line's top would follow a lowered control.
    if (placed_) ImGui::SameLine(0.0f, spacing);
    float x = ImGui::GetCursorScreenPos().x;
    if (right_to_left_) {
        const float gap = !placed_         ? 0.0f
                          : spacing < 0.0f ? ImGui::GetStyle().ItemSpacing.x
                                           : spacing;
        x = left_ - gap - width;
        left_ = x;
    }
    ImGui::SetCursorScreenPos(ImVec2(x, start_.y + lower));
    // The row's text sits at the frame padding, so labels and themed
    // controls line up with its fields.
    if (!placed_) ImGui::AlignTextToFramePadding();
    placed_ = true;
}

float label_width(std::string_view text) {
    std::string storage;
    const std::string shown(text_for_imgui(text, storage));
    return ImGui::CalcTextSize(shown.c_str(), nullptr, true).x;
}

float toolkit_button_width(std::string_view label) {
    return label_width(label) + ImGui::GetStyle().FramePadding.x * 2.0f;
}

RowControl label_control(std::string_view text) {
    return {label_width(text), [text] {
                std::string storage;
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(std::string(text_for_imgui(text, storage)).c_str());
            }};
}

namespace {

float row_width(std::span<const RowControl> row) {
    float width = 0.0f;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const float spacing =
            row[i].spacing < 0.0f ? ImGui::GetStyle().ItemSpacing.x : row[i].spacing;
        width += row[i].width + (i > 0 ? spacing : 0.0f);
    }
    return width;
}

}  // namespace

void wrapping_row(std::span<const RowControl> row, std::size_t wrap_at, float width) {
    width = row_width_or_available(width);
    const bool wrap = row_width(row) > width;
    std::optional<ControlRow> line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!line || (wrap && i == wrap_at)) line.emplace(width);
        line->place(row[i].width, 0.0f, row[i].spacing);
        row[i].draw();
    }
}

}  // namespace ts::ui
