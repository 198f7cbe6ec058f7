/*
 * Opens a padded, rounded child window in the constructor and closes it in the destructor, so the
 * content is drawn between the two, inside one parent window. The destructor measures that content
 * as a group and stores its height under the id, where the next frame's constructor finds it.
 */
#include "ui/widgets/inset_frame.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

namespace {

constexpr float kMargin = 8.0f;

}  // namespace

InsetFrame::InsetFrame(const char* id, const ThemePalette& palette, float max_height,
                       float min_content) {
    height_key_ = ImGui::GetID(id);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const float last = storage->GetFloat(height_key_, min_content);
    // Content of 100 gives a height of 116; with a max_height of 90 it stays at 90 and scrolls.
    const float height = std::min(max_height, std::max(last, min_content) + 2 * kMargin);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
    visible_ =
        ImGui::BeginChild(id, ImVec2(0.0f, height), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
    if (visible_) ImGui::BeginGroup();
}

InsetFrame::~InsetFrame() {
    if (visible_) {
        ImGui::EndGroup();
        const float content = ImGui::GetItemRectSize().y;
        ImGui::EndChild();
        // Stored after EndChild, so it lands in the parent's storage, the one the constructor
        // reads.
        ImGui::GetStateStorage()->SetFloat(height_key_, content);
    } else {
        ImGui::EndChild();
    }
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

}  // namespace ts::ui
