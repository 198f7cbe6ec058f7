/*
 * Opens each panel as an ImGui window holding a child region inset by the frame's margins, and
 * keeps in `left_` the rectangle that later panels may still use. The public begin methods work
 * out the strip, hand it to `begin_window` and then move the matching edge of `left_`, so the
 * order of calls decides the layout. Each begin must be paired with `end`, which closes both the
 * child and the window.
 */
#include "ui/panels/panel_layout.hpp"

#include <algorithm>

#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

// `NoResize` is left out here because `begin_window` adds it for the fixed panels only.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus;

}  // namespace

void PanelLayout::begin_window(const char* id, ViewportRect rect, const PanelFrame& frame,
                               bool resizable) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, frame.outline ? 1.0f : 0.0f);
    ImGui::PushStyleColor(
        ImGuiCol_WindowBg,
        frame.fill.value_or(toolkit_style(ImGui::GetCurrentContext()).panel_fill));
    ImGui::PushStyleColor(ImGuiCol_Border, frame.outline.value_or(IM_COL32(0, 0, 0, 0)));

    ImGuiWindowFlags flags = kPanelFlags;
    if (resizable) {
        // The pivot (1, 0) pins the window's top right corner, so a change of width moves the left
        // edge. No size is set here, which leaves the user's width alone.
        ImGui::SetNextWindowPos(ImVec2(rect.max.x, rect.min.y), ImGuiCond_Always, ImVec2(1, 0));
    } else {
        flags |= ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;
        ImGui::SetNextWindowPos(rect.min, ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(rect.width(), rect.height()), ImGuiCond_Always);
    }
    ImGui::Begin(id, nullptr, flags);
    // The frame is drawn by Begin; the content keeps the normal style.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    // The margins: a child region inside the window's frame.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::SetCursorScreenPos(ImVec2(pos.x + frame.margin_left, pos.y + frame.margin_top));
    // Kept from going negative, since `BeginChild` reads a negative size as a distance from the
    // far edge.
    const ImVec2 inner(std::max(0.0f, size.x - frame.margin_left - frame.margin_right),
                       std::max(0.0f, size.y - frame.margin_top - frame.margin_bottom));
    ImGui::BeginChild("##panel-content", inner, false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
}

void PanelLayout::begin_top(const char* id, float height, const PanelFrame& frame) {
    // With 700 points left from y = 0, a height of 50 takes 0 to 50 and leaves 50 to 700. A strip
    // higher than the rest is cut to it, so the remaining height doesn't turn negative.
    const float bottom = std::min(left_.max.y, left_.min.y + height);
    begin_window(id, {left_.min, ImVec2(left_.max.x, bottom)}, frame, false);
    left_.min.y = bottom;
}

void PanelLayout::begin_right(const char* id, float width, const PanelFrame& frame) {
    const float left = std::max(left_.min.x, left_.max.x - width);
    begin_window(id, {ImVec2(left, left_.min.y), left_.max}, frame, false);
    left_.max.x = left;
}

void PanelLayout::begin_right_resizable(const char* id, WidthRange range, const PanelFrame& frame) {
    const float height = left_.height();
    ImGui::SetNextWindowSize(ImVec2(range.initial, height), ImGuiCond_FirstUseEver);
    // The least and greatest heights are equal, so a drag can change the width only.
    ImGui::SetNextWindowSizeConstraints(ImVec2(range.min, height), ImVec2(range.max, height));
    begin_window(id, left_, frame, true);
    const float width = ImGui::GetWindowWidth();
    left_.max.x = std::max(left_.min.x, left_.max.x - width);
}

void PanelLayout::begin_central(const char* id, const PanelFrame& frame) {
    // `left_` stays as it is, so `remaining()` still gives this panel's rectangle afterwards.
    begin_window(id, left_, frame, false);
}

// ImGui wants both calls whatever `Begin` and `BeginChild` returned, the inner region first.
void PanelLayout::end() {
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace ts::ui
