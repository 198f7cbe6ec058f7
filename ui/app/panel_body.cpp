#include "ui/app/panel_body.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/app/app.hpp"
#include "ui/app/inspector_panel.hpp"
#include "ui/app/main_area.hpp"
#include "ui/app/tools_panel.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/widgets/outlined_frames.hpp"

namespace ts::ui {

namespace {

// Inner margins of the tools panel's frame: left, right, top, bottom.
constexpr float kToolsLeft = 14.0f;
constexpr float kToolsRight = 10.0f;
constexpr float kToolsTop = 12.0f;
constexpr float kToolsBottom = 10.0f;

ImRect body_rect() {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    return {min, ImVec2(min.x + avail.x, min.y + avail.y)};
}

// Organize mode ended elsewhere (the tab left its page grid): the panel
// falls back to the mode's own group.
void leave_stale_organize_group(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (tab && !tab->page_grid && app.workspace.tools_pane == "organize")
        show_mode_default_group(app);
}

void tools_body(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    leave_stale_organize_group(app);
    const ImRect rect = body_rect();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(rect.Min, rect.Max, styled(palette.panel_bg));
    list->AddRect(rect.Min, rect.Max, styled(palette.border), 0.0f, 0, 1.0f);
    const ImVec2 inner(std::max(1.0f, rect.GetWidth() - kToolsLeft - kToolsRight),
                       std::max(1.0f, rect.GetHeight() - kToolsTop - kToolsBottom));
    ImGui::SetCursorScreenPos(ImVec2(rect.Min.x + kToolsLeft, rect.Min.y + kToolsTop));
    if (ImGui::BeginChild("tools-panel", inner, false,
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                              ImGuiWindowFlags_NoScrollWithMouse)) {
        // The panel is of the field colour.
        const OutlinedFrames outline;
        show_tools_panel(app, palette);
    }
    ImGui::EndChild();
}

}  // namespace

void inspector_panel_body(App& app, Color32 canvas, dock::PanelId panel) {
    switch (panel) {
        case dock::PanelId::Canvas: {
            const ImRect rect = body_rect();
            ImGui::GetWindowDrawList()->AddRectFilled(rect.Min, rect.Max, styled(canvas));
            show_read_mode_content(app);
            return;
        }
        case dock::PanelId::Tools:
            tools_body(app);
            return;
        default:
            memory_insert(ImGui::GetCurrentContext(), memory_id(kInspectorBodyKey), body_rect());
            show_inspector_panel(app);
            return;
    }
}

}  // namespace ts::ui
