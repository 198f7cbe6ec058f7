/*
 * Draws a floating ImGui window with the camera clean-up controls and turns presses into actions
 * queued on the tab; the page itself is not changed here. camera_bar picks the contents by the
 * mode in the tab's CameraCleanup record: the clean-up controls while it is one of the labelled
 * modes, else a single enhance button, with "Done" after either. A new mode or strength is written
 * into that record first, and the queued action follows. Items report their rectangles to a
 * CameraBarLayout right after they are drawn, and it is logged before the window ends.
 */
#include "ui/crop/camera_bar.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <functional>
#include <iterator>
#include <string>

#include "base/log.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

constexpr float kCameraBarMargin = 12.0f;
constexpr ImGuiWindowFlags kCameraBarFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// The tab holds one queued action, so a later call replaces an earlier one. The flag matters for
// turns: true is clockwise, false counterclockwise.
void queue_camera_action(DocumentTab& tab, std::uint8_t code, bool flag = false) {
    tab.queued_action = QueuedTabAction{code, 0, flag, {}};
}

// Where the bar's items stand, for the log: one line whenever they move.
struct CameraBarLayout {
    std::string items;
    // Reads the rectangle of the last submitted item, so it must directly follow the widget it
    // names.
    void add(const char* label) {
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        items += fmt::format("{}{} at {:.0f},{:.0f} {:.0f}x{:.0f}", items.empty() ? "" : "; ",
                             label, min.x, min.y, max.x - min.x, max.y - min.y);
    }
    // Only once the bar keeps its width: a bar that grows to fit new items
    // is placed again in the next frame.
    void log_when_moved() const {
        // This storage belongs to the current window and outlives the frame, while the layout
        // object is made anew; call this between Begin and End.
        ImGuiStorage* storage = ImGui::GetStateStorage();
        const ImGuiID width_key = ImGui::GetID("last-width");
        const float width = ImGui::GetWindowWidth();
        // The default of -1 equals no real width, so the first frame counts as unsettled.
        const bool settled = storage->GetFloat(width_key, -1.0f) == width;
        storage->SetFloat(width_key, width);
        const ImGuiID key = ImGui::GetID("logged-layout");
        // The storage keeps ints, so the text is reduced to a hash and compared with the last one
        // logged.
        const auto hash = static_cast<int>(std::hash<std::string>{}(items));
        if (!settled || storage->GetInt(key, 0) == hash) return;
        storage->SetInt(key, hash);
        base::logf(base::LogLevel::debug, "tessolan::camera", "camera bar: {}", items);
    }
};

// The untranslated label goes to the log, so its lines read the same in any language.
bool camera_button(CameraBarLayout& layout, const char* label) {
    const bool pressed = ImGui::Button(imgui_label(tr(label)).c_str());
    layout.add(label);
    return pressed;
}

bool turn_button(const DocumentTab& tab, CameraBarLayout& layout, const char* icon,
                 const char* label) {
    const bool pressed =
        icon_label_menu_entry(!tool_record<CameraCleanup>(tab).run, icon, std::string(tr(label)));
    layout.add(label);
    return pressed;
}

void cleanup_controls(DocumentTab& tab, CameraBarLayout& layout) {
    CameraCleanup& cleanup = tool_record<CameraCleanup>(tab);
    for (std::size_t i = 0; i < std::size(kCameraModeLabels); ++i) {
        if (i > 0) ImGui::SameLine();
        // RadioButton also reports a press on the mode already chosen; the second test keeps that
        // from queueing a needless remake.
        if (ImGui::RadioButton(imgui_label(tr(kCameraModeLabels[i])).c_str(), cleanup.mode == i) &&
            cleanup.mode != i) {
            cleanup.mode = static_cast<std::uint8_t>(i);
            queue_camera_action(tab, kCameraReapplyAction);
        }
        layout.add(kCameraModeLabels[i]);
    }
    ImGui::SameLine();
    // SliderInt needs an int, so the byte is copied out and written back when the slider changes.
    int strength = cleanup.strength;
    ImGui::SetNextItemWidth(140.0f);
    if (ImGui::SliderInt(std::string(tr("Clean-up")).c_str(), &strength, 0, 100))
        cleanup.strength = static_cast<std::uint8_t>(strength);
    // This submits no item, so the deactivation test below still asks about the slider.
    layout.add("Clean-up");
    // Dragging only moves the slider; letting go remakes the page once.
    if (ImGui::IsItemDeactivatedAfterEdit()) queue_camera_action(tab, kCameraReapplyAction);
    ImGui::SameLine();
    if (turn_button(tab, layout, "rotate-ccw", "Rotate counterclockwise"))
        queue_camera_action(tab, kCameraTurnAction, false);
    ImGui::SameLine();
    if (turn_button(tab, layout, "rotate-cw", "Rotate clockwise"))
        queue_camera_action(tab, kCameraTurnAction, true);
}

}  // namespace

void camera_bar(DocumentTab& tab, bool camera_tool_on, const ViewRect& view_area) {
    if (!camera_tool_on) return;
    // The off mode, 4, equals the number of labels, so 4 < 4 is false and the enhance button
    // shows.
    const bool cleaning = tool_record<CameraCleanup>(tab).mode < std::size(kCameraModeLabels);
    // Along the top of the page area, clear of the notices at the bottom.
    ImGui::SetNextWindowPos(
        ImVec2((view_area.min_x + view_area.max_x) * 0.5f, view_area.min_y + kCameraBarMargin),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    // Outlined controls: unchosen modes and the slider show on white.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    if (ImGui::Begin("camera-bar", nullptr, kCameraBarFlags)) {
        CameraBarLayout layout;
        // A run in progress greys out the whole row, "Done" included.
        ImGui::BeginDisabled(tool_record<CameraCleanup>(tab).run != nullptr);
        if (cleaning) {
            cleanup_controls(tab, layout);
        } else if (camera_button(layout, "Enhance page")) {
            queue_camera_action(tab, kCameraEnhanceAction);
        }
        ImGui::SameLine();
        if (camera_button(layout, "Done")) queue_camera_action(tab, kCameraDoneAction);
        ImGui::EndDisabled();
        layout.log_when_moved();
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

}  // namespace ts::ui
