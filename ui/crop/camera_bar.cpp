#include "ui/crop/camera_bar.hpp"

#include <imgui.h>

#include <iterator>

#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

constexpr float kCameraBarMargin = 12.0f;
constexpr ImGuiWindowFlags kCameraBarFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

void queue_camera_action(DocumentTab& tab, std::uint8_t code, bool flag = false) {
    tab.queued_action = QueuedTabAction{code, 0, flag, {}};
}

bool camera_button(const char* label) { return ImGui::Button(tr(label).c_str()); }

void cleanup_controls(DocumentTab& tab) {
    CameraCleanup& cleanup = tab.camera_cleanup;
    for (std::size_t i = 0; i < std::size(kCameraModeLabels); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::RadioButton(tr(kCameraModeLabels[i]).c_str(), cleanup.mode == i) &&
            cleanup.mode != i) {
            cleanup.mode = static_cast<std::uint8_t>(i);
            queue_camera_action(tab, kCameraReapplyAction);
        }
    }
    ImGui::SameLine();
    int strength = cleanup.strength;
    ImGui::SetNextItemWidth(140.0f);
    if (ImGui::SliderInt(tr("Clean-up").c_str(), &strength, 0, 100))
        cleanup.strength = static_cast<std::uint8_t>(strength);
    // Dragging only moves the slider; letting go remakes the page once.
    if (ImGui::IsItemDeactivatedAfterEdit()) queue_camera_action(tab, kCameraReapplyAction);
    ImGui::SameLine();
    if (camera_button("Turn left")) queue_camera_action(tab, kCameraTurnAction, false);
    ImGui::SameLine();
    if (camera_button("Turn right")) queue_camera_action(tab, kCameraTurnAction, true);
}

}  // namespace

void camera_bar(DocumentTab& tab, bool camera_tool_on, const ViewRect& view_area) {
    if (!camera_tool_on) return;
    const bool cleaning = tab.camera_cleanup.mode < std::size(kCameraModeLabels);
    ImGui::SetNextWindowPos(
        ImVec2((view_area.min_x + view_area.max_x) * 0.5f, view_area.max_y - kCameraBarMargin),
        ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    if (ImGui::Begin("camera-bar", nullptr, kCameraBarFlags)) {
        ImGui::BeginDisabled(tab.camera_cleanup.run != nullptr);
        if (cleaning) {
            cleanup_controls(tab);
        } else if (camera_button("Enhance page")) {
            queue_camera_action(tab, kCameraEnhanceAction);
        }
        ImGui::SameLine();
        if (camera_button("Done")) queue_camera_action(tab, kCameraDoneAction);
        ImGui::EndDisabled();
    }
    ImGui::End();
}

}  // namespace ts::ui
