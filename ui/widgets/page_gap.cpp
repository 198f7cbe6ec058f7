/*
 * Builds a round plus button as a custom ImGui item: it registers a clipped area, records it for
 * keyboard focus and the widget tree, takes the click, then paints to match the hover state.
 */
#include "ui/widgets/page_gap.hpp"

#include <imgui_internal.h>

#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

bool organize_gap_button(std::uint64_t gap, ImVec2 c, float line_height, std::string_view tooltip,
                         const ThemePalette& palette) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Hashing the gap number with "org-gap" as seed gives the markers of different gaps their own
    // ids.
    const ImGuiID id = ImHashData(&gap, sizeof gap, ImGui::GetID("org-gap"));
    ImRect area(c.x - 11.0f, c.y - 11.0f, c.x + 11.0f, c.y + 11.0f);
    // A part scrolled out of view must not react to the pointer.
    area.ClipWith(window->ClipRect);
    // A rejected item is neither recorded nor drawn.
    if (!add_pressable_item(area, id)) return false;
    note_focus_stop(id, area);
    Response item;
    item.id = id;
    item.rect = area;
    record_widget(item, WidgetRole::Button, tooltip);
    bool hovered = false;
    bool held = false;
    // Has to come before the drawing, which picks its colours by `hovered`.
    const bool clicked = ImGui::ButtonBehavior(area, id, &hovered, &held);

    ImDrawList* list = ImGui::GetWindowDrawList();
    Color32 plus = palette.text_secondary;
    if (hovered) {
        // The insertion line is line_height long and drawn first, so the circle covers its middle.
        const float half = line_height * 0.5f;
        list->AddLine(ImVec2(c.x, c.y - half), ImVec2(c.x, c.y + half), styled(palette.accent),
                      3.0f);
        list->AddCircleFilled(c, 9.0f, styled(palette.accent));
        list->AddCircle(c, 9.0f, styled(palette.accent), 0, 1.0f);
        plus = {255, 255, 255, 255};
    } else {
        list->AddCircleFilled(c, 9.0f, styled(palette.panel_bg));
        list->AddCircle(c, 9.0f, styled(palette.border), 0, 1.0f);
    }
    list->AddLine(ImVec2(c.x - 4.0f, c.y), ImVec2(c.x + 4.0f, c.y), styled(plus), 1.5f);
    list->AddLine(ImVec2(c.x, c.y - 4.0f), ImVec2(c.x, c.y + 4.0f), styled(plus), 1.5f);
    if (hovered) hover_tooltip(tooltip);
    return clicked;
}

}  // namespace ts::ui
