/*
 * Fills one docked panel with the document area, the tools panel or the inspector, chosen by its
 * panel id. For the tools, tools_body paints the frame and opens a child window in which
 * show_tools_panel picks the page grid's options, one tool group or the list of all groups. The
 * drawing functions return the command that was chosen, and it is passed to explain_command here.
 * What is shown follows from app.workspace and the active tab, which are read anew each frame, so
 * a change made while drawing may show only in the next one.
 */
#include "ui/app/panel_body.hpp"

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
#include "ui/app/app.hpp"
#include "ui/editing/image_section.hpp"
#include "ui/app/inspector_panel.hpp"
#include "ui/app/main_area.hpp"
#include "ui/editing/text_edit_section.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/organize_panel.hpp"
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

// Measures what is left of the current window in screen coordinates: a cursor at (100, 50) with
// 300 by 400 available gives a rectangle ending at (400, 450). It depends on the cursor, so it
// must be called before anything is drawn in the body.
ImRect body_rect() {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    return {min, ImVec2(min.x + avail.x, min.y + avail.y)};
}

// Organize mode ended elsewhere (the tab left its page grid): the panel
// falls back to the mode's own group.
void leave_stale_organize_group(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    // An empty tools_pane compares unequal to any text, so it needs no check of its own. Without
    // an active tab the group is left as it is.
    if (tab && !tab->page_grid && app.workspace.tools_pane == "organize")
        show_mode_default_group(app.workspace);
}

ToolsPanelRecords tools_panel_records(App& app) {
    return {app.panels, app.fill_sign, app.combine};
}

// The added item the tab's selection holds, while the document still lists it.
std::optional<edit::AddedContent> selected_item(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = active_session(app.documents);
    if (!tab || !tab->selected_added_item || !session || !session->document) return std::nullopt;
    const AddedItemRef& item = *tab->selected_added_item;
    auto items = edit::page_added_items(*session->document, item.page);
    // The selection stores a page and an index, not the item itself, and the list is built afresh
    // from the document. An index beyond it, such as 3 in a list of 3, counts as no selection.
    if (item.item_index >= items.size()) return std::nullopt;
    // The content is moved out of the local list, so the caller owns it and it does not depend on
    // the document afterwards.
    return std::move(items[item.item_index].content);
}

void muted_wrapped(const ThemePalette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

void selection_labels(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    // No active tab counts as nothing selected and gets the general hint.
    const std::uint64_t count = tab ? tab->object_selection.selected_boxes.size() : 0;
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
void edit_sections(App& app, const ThemePalette& palette) {
    // The labels do not end the function: in the EditText tool they stand above whichever section
    // follows. The sections below exclude one another, and text being edited comes before a
    // selected added item.
    if (app.workspace.page_tool == PageTool::EditText) selection_labels(app);
    if (const DocumentTab* tab = active_document_tab(app.documents); tab && tab->text_edit) {
        show_text_edit_section(area_scope(app), *app.documents.active_tab);
        return;
    }
    if (const auto item = selected_item(app)) {
        // Both dereferences rely on selected_item having returned a value, which it does only
        // after finding the tab and its selection.
        const AddedItemRef ref = *active_document_tab(app.documents)->selected_added_item;
        if (const auto* image = std::get_if<edit::AddedImage>(&*item)) {
            show_added_image_section(area_scope(app), ref, *image);
        } else {
            show_added_text_section(area_scope(app), app.panels.new_text_format, ref,
                                    std::get<edit::AddedText>(*item));
        }
        return;
    }
    if (app.workspace.page_tool != PageTool::AddText) return;
    muted_wrapped(palette, tr("Click on the page to add text; each click starts a new box, and ✓ "
                              "finishes. Drag items to move them, drag a corner to resize, "
                              "double-click text to edit it."));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // The stored format is replaced only when the panel returns one; otherwise the next text box
    // keeps the present format.
    if (auto format = format_text_panel(app.panels.new_text_format, palette.text_muted)) {
        app.panels.new_text_format = std::move(*format);
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();
}

void tools_body(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    // This runs before any drawing, so the panel below already sees the corrected group in this
    // frame.
    leave_stale_organize_group(app);
    const ImRect rect = body_rect();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(rect.Min, rect.Max, styled(palette.panel_bg));
    list->AddRect(rect.Min, rect.Max, styled(palette.border), 0.0f, 0, 1.0f);
    // A body of 300 by 400 leaves 276 by 378 inside the margins. The floor of 1 matters because
    // ImGui reads a child size of zero or less as relative to the remaining space, which would let
    // the child of a tiny panel outgrow its margins.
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

void show_tools_pane(App& app, const ThemePalette& palette, const engine::ToolGroup& group) {
    const ToolsPanelRecords records = tools_panel_records(app);
    const AreaScope scope = area_scope(app);
    // The lead part decides whether the pane goes on; when it returns false, neither the sections
    // nor the tool list are drawn.
    if (!show_tools_pane_lead(records, scope, palette, group)) return;
    if (group.id == "edit") edit_sections(app, palette);
    if (const auto chosen = show_tools_pane_list(records, scope, palette, group))
        explain_command(app, *chosen);
}

void hand_on_organize_action(App& app, DocumentTab& tab, OrganizeAction action) {
    if (const auto command = hand_organize_action_to_tab(tab, std::move(action)))
        explain_command(app, *command);
}

void show_tools_panel(App& app, const ThemePalette& palette) {
    // The organize options come first: a tab showing its page grid gets them whatever group
    // tools_pane names.
    if (const DocumentTab* tab = active_document_tab(app.documents);
        tab && (app.workspace.tools_pane == "organize" || tab->page_grid)) {
        if (const auto command = show_organize_panel(app.documents, app.workspace, palette))
            explain_command(app, *command);
        return;
    }
    if (app.workspace.tools_pane) {
        if (const engine::ToolGroup* group = engine::tool_group(*app.workspace.tools_pane)) {
            show_tools_pane(app, palette, *group);
        } else {
            // An id that names no known group is cleared. Nothing more is drawn in this frame, and
            // the next one finds tools_pane empty and lists all groups.
            app.workspace.tools_pane.reset();
        }
        return;
    }
    if (const auto opened = show_all_tools(app.panels, app.workspace, palette))
        open_tools_pane(area_scope(app), *opened);
}

void inspector_panel_body(App& app, Color32 canvas, dock::PanelId panel) {
    switch (panel) {
        case dock::PanelId::Canvas: {
            const ImRect rect = body_rect();
            ImGui::GetWindowDrawList()->AddRectFilled(rect.Min, rect.Max, styled(canvas));
            show_read_mode_content(area_scope(app), main_area_parts(app));
            return;
        }
        case dock::PanelId::Tools:
            tools_body(app);
            return;
        default:
            // The rectangle is stored before the inspector is drawn, both because drawing moves
            // the cursor body_rect measures from and so that code running during the drawing can
            // look it up.
            memory_insert(ImGui::GetCurrentContext(), memory_id(kInspectorBodyKey), body_rect());
            show_inspector_panel(app);
            return;
    }
}

}  // namespace ts::ui
