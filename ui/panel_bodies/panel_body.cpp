/*
 * Draws the body of one docked panel, chosen by its id, and hands back the commands its clicks
 * chose. The canvas is painted and left to the document area, the tools panel gets a border and a
 * child window, and any other id is drawn as the inspector. Inside the tools panel the workspace's
 * tools_pane and the active tab decide between the Organize panel, one group's pane and the list
 * of all tools. A click changes that shared state, and the following frame draws what it now says.
 */
#include "ui/panel_bodies/panel_body.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "edit/added_items.hpp"
#include "engine/session_queries.hpp"
#include "engine/tool_catalog.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/editing/image_section.hpp"
#include "ui/editing/text_edit_section.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/organize_panel.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/panels/tools_panel.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/widgets/outlined_frames.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Inner margins of the tools panel's frame: left, right, top, bottom.
constexpr float kToolsLeft = 14.0f;
constexpr float kToolsRight = 10.0f;
constexpr float kToolsTop = 12.0f;
constexpr float kToolsBottom = 10.0f;

// What is left of the window from the cursor on, in screen coordinates. It has to be read before
// anything is drawn there, since each item moves the cursor.
ImRect body_rect() {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    return {min, ImVec2(min.x + avail.x, min.y + avail.y)};
}

// Organize mode ended elsewhere (the tab left its page grid): the panel
// falls back to the mode's own group.
void leave_stale_organize_group(const AreaScope& scope) {
    // Must run before show_tools_panel, which takes "organize" as a reason to draw the Organize
    // panel even for a tab without a page grid. With no active tab the pane is left alone.
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (tab && !tab->page_grid && scope.workspace.tools_pane == "organize")
        show_mode_default_group(scope.workspace);
}

// The added item the tab's selection holds, while the document still lists it.
std::optional<edit::AddedContent> selected_item(Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = active_session(documents);
    if (!tab || !tool_record<EditingTabRecord>(*tab).selected_added_item || !session ||
        !session->document)
        return std::nullopt;
    // The selection is just a page and an index. The items are read from the document again on
    // each call, and an index past the end, as after an item was removed, counts as no selection.
    const AddedItemRef& item = *tool_record<EditingTabRecord>(*tab).selected_added_item;
    auto items = edit::page_added_items(*session->document, item.page);
    if (item.item_index >= items.size()) return std::nullopt;
    // Moved out of the local list, so the caller owns the content and holds nothing that points
    // into the document.
    return std::move(items[item.item_index].content);
}

void muted_wrapped(const ThemePalette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

// Without a tab the count is 0, so the hint on how to select is shown.
void selection_labels(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    const std::uint64_t count =
        tab ? tool_record<EditingTabRecord>(*tab).object_selection.selected_boxes.size() : 0;
    if (count != 0) {
        wrapped_text(plural(count, "{n} object selected", "{n} objects selected"));
        wrapped_text(tr("Drag the selection to move it. Esc clears the selection."));
    } else {
        wrapped_text(
            tr("Shift-click to select several objects. Drag empty space to select an area."));
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
}

// The Edit pane's sections above its tool list: the selection, the text
// being edited or the added item selected, else the new text's format.
void edit_sections(Panels& panels, const AreaScope& scope, const ThemePalette& palette) {
    // The first section that applies wins: a running text edit hides the selected item's section,
    // and either of them hides the new text's format. The selection labels stand apart and can
    // appear above any of them.
    Documents& documents = scope.documents;
    if (scope.workspace.page_tool == PageTool::EditText) selection_labels(documents);
    if (const DocumentTab* tab = active_document_tab(documents);
        tab && tool_record<EditingTabRecord>(*tab).text_edit) {
        show_text_edit_section(scope, *documents.active_tab);
        return;
    }
    if (const auto item = selected_item(documents)) {
        // Copied, so the section keeps a valid reference even if it changes the tab's selection.
        // The tab is known to exist, or selected_item would have found nothing.
        const AddedItemRef ref =
            *tool_record<EditingTabRecord>(*active_document_tab(documents)).selected_added_item;
        if (const auto* image = std::get_if<edit::AddedImage>(&*item)) {
            show_added_image_section(scope, ref, *image);
        } else {
            // Whatever is not an image must be text here; std::get throws for any other kind of
            // content.
            show_added_text_section(scope, panels.new_text_format, ref,
                                    std::get<edit::AddedText>(*item));
        }
        return;
    }
    if (scope.workspace.page_tool != PageTool::AddText) return;
    muted_wrapped(palette, tr("Click on the page to add text; each click starts a new box, and ✓ "
                              "finishes. Drag items to move them, drag a corner to resize, "
                              "double-click text to edit it."));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // No value returned leaves the stored format as it was.
    if (auto format = format_text_panel(panels.new_text_format, palette.text_muted)) {
        panels.new_text_format = std::move(*format);
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();
}

PanelCommands tools_body(const ToolsPanelRecords& records, const AreaScope& scope) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    leave_stale_organize_group(scope);
    const ImRect rect = body_rect();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(rect.Min, rect.Max, styled(palette.panel_bg));
    list->AddRect(rect.Min, rect.Max, styled(palette.border), 0.0f, 0, 1.0f);
    // Kept at 1 or more because ImGui reads a child size of 0 as all the space left and a negative
    // one as a distance from the far edge. A panel 20 wide would give 20 - 14 - 10 = -4, which
    // becomes 1.
    const ImVec2 inner(std::max(1.0f, rect.GetWidth() - kToolsLeft - kToolsRight),
                       std::max(1.0f, rect.GetHeight() - kToolsTop - kToolsBottom));
    ImGui::SetCursorScreenPos(ImVec2(rect.Min.x + kToolsLeft, rect.Min.y + kToolsTop));
    PanelCommands commands;
    if (ImGui::BeginChild("tools-panel", inner, false,
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                              ImGuiWindowFlags_NoScrollWithMouse)) {
        // The panel is of the field colour.
        const OutlinedFrames outline;
        // The outline lives until the end of this block, so it covers the whole panel and is gone
        // before the child ends.
        commands = show_tools_panel(records, scope, palette);
    }
    // ImGui wants EndChild after every BeginChild, even one that returned false, so it stays
    // outside the condition.
    ImGui::EndChild();
    return commands;
}

}  // namespace

PanelCommands show_tools_pane(const ToolsPanelRecords& records, const AreaScope& scope,
                              const ThemePalette& palette, const engine::ToolGroup& group) {
    // When the lead returns false, the pane ends here for this frame, without sections, list or
    // command.
    if (!show_tools_pane_lead(records, scope, palette, group)) return {};
    // Comes between the lead and the list, because the sections stand above the group's tools.
    if (group.id == "edit") edit_sections(records.panels, scope, palette);
    if (const auto chosen = show_tools_pane_list(records, scope, palette, group))
        return {std::string(*chosen)};
    return {};
}

PanelCommands show_tools_panel(const ToolsPanelRecords& records, const AreaScope& scope,
                               const ThemePalette& palette) {
    Workspace& workspace = scope.workspace;
    // Asked before tools_pane is looked up as a group, so a tab showing its page grid gets the
    // Organize panel whichever pane is stored.
    if (const DocumentTab* tab = active_document_tab(scope.documents);
        tab && (workspace.tools_pane == "organize" || tab->page_grid)) {
        if (const auto command = show_organize_panel(scope.documents, workspace, palette))
            return {std::string(*command)};
        return {};
    }
    if (workspace.tools_pane) {
        if (const engine::ToolGroup* group = engine::tool_group(*workspace.tools_pane))
            return show_tools_pane(records, scope, palette, *group);
        // The stored id names no group. It is cleared and nothing is drawn this time; with the
        // pane empty, the next frame reaches the list of all tools.
        workspace.tools_pane.reset();
        return {};
    }
    // Opening a group is a change of the workspace and not a command, so the result is empty and
    // the pane appears from the next frame.
    if (const auto opened = show_all_tools(records.panels, workspace, palette))
        open_tools_pane(scope, *opened);
    return {};
}

PanelCommands inspector_panel_body(const PanelBodyRecords& records, const AreaScope& scope,
                                   Color32 canvas, dock::PanelId panel) {
    switch (panel) {
        case dock::PanelId::Canvas: {
            // The background goes in first, so that the document area is drawn over it.
            const ImRect rect = body_rect();
            ImGui::GetWindowDrawList()->AddRectFilled(rect.Min, rect.Max, styled(canvas));
            records.document_area();
            return {};
        }
        case dock::PanelId::Tools:
            return tools_body(records.tools, scope);
        default:
            // Stored before the inspector draws, while the cursor is still at the top of the body;
            // afterwards body_rect would give just the space left over.
            memory_insert(ImGui::GetCurrentContext(), memory_id(kInspectorBodyKey), body_rect());
            return show_inspector_panel(records.inspector, scope);
    }
}

}  // namespace ts::ui
