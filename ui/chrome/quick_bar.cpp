#include "ui/chrome/quick_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/canvas/workspace.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/shadow.hpp"

namespace ts::ui {

namespace {

constexpr float kRadius = 12.0f;
constexpr float kMargin = 6.0f;
constexpr float kItemSpacing = 2.0f;
constexpr ImGuiWindowFlags kFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// The frame is painted by hand so that its shadow lies under its fill.
void paint_frame(const ThemePalette& palette) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImRect frame = ImGui::GetCurrentWindow()->Rect();
    if (frame.GetWidth() <= 0.0f || frame.GetHeight() <= 0.0f) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRectFullScreen();
    if (TextureUploader* uploader = texture_uploader(context)) {
        Shadow shadow;
        shadow.offset = ImVec2(0.0f, 4.0f);
        shadow.blur = 16.0f;
        shadow.color = IM_COL32(0, 0, 0, palette.dark ? 100 : 28);
        paint_shadow(context, *uploader, list, frame, kRadius, shadow);
    }
    list->PopClipRect();
    list->AddRectFilled(frame.Min, frame.Max, to_imgui(palette.window_bg), kRadius);
    list->AddRect(frame.Min, frame.Max, to_imgui(palette.border), kRadius, 0, 1.0f);
}

}  // namespace

void quick_bar(const Workspace& workspace, const ViewRect& view_area,
               const std::function<void(const ThemePalette&)>& tools) {
    if (workspace.mode == WorkspaceMode::Read) return;
    // Side-by-side views draw two documents in one frame; the tools are the
    // window's, so the bar shows once, over the first (a second Begin would
    // append to the same window and leave only its shadow on the other).
    if (const ImGuiWindow* drawn = ImGui::FindWindowByName("quick-bar");
        drawn && drawn->LastFrameActive == ImGui::GetFrameCount())
        return;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::SetNextWindowPos(
        ImVec2(view_area.min_x + kQuickBarInset, view_area.min_y + kQuickBarInset));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(ImGui::GetStyle().ItemSpacing.x, kItemSpacing));
    if (ImGui::Begin("quick-bar", nullptr, kFlags)) {
        paint_frame(palette);
        tools(palette);
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
}

}  // namespace ts::ui
