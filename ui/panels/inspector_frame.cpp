/*
 * Paints the background and border of the side panel, hosts its tabs inside the margins, and holds
 * the helpers around them: what the tabs may offer, and how their view and layer requests are
 * applied. Drawing only fills the slots in the context. The functions navigate and carry_out_layer
 * each take one such request and change the tab's view or the session's layers.
 */
#include "ui/panels/inspector_frame.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/permission_queries.hpp"
#include "engine/render_settings.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/navigation_panel.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/widgets/outlined_frames.hpp"

namespace ts::ui {

namespace {

// Inner margins of the frame: left, right, top, bottom.
constexpr float kLeft = 14.0f;
constexpr float kRight = 12.0f;
constexpr float kTop = 12.0f;
constexpr float kBottom = 8.0f;

}  // namespace

void draw_inspector_frame(PanelContext& context) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImRect rect(min, ImVec2(min.x + avail.x, min.y + avail.y));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(rect.Min, rect.Max, styled(context.palette.panel_bg));
    list->AddRect(rect.Min, rect.Max, styled(context.palette.border), 0.0f, 0, 1.0f);
    // The floor of 1 matters because BeginChild reads zero or a negative size as space measured
    // from the remaining region. A frame 20 wide would give 20 - 14 - 12 = -6 and is held at 1.
    const ImVec2 inner(std::max(1.0f, rect.GetWidth() - kLeft - kRight),
                       std::max(1.0f, rect.GetHeight() - kTop - kBottom));
    ImGui::SetCursorScreenPos(ImVec2(rect.Min.x + kLeft, rect.Min.y + kTop));
    if (ImGui::BeginChild("inspector-panel", inner, false,
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                              ImGuiWindowFlags_NoScrollWithMouse)) {
        // The panel is of the field colour.
        const OutlinedFrames outline;
        side_panel_switcher(context);
    }
    // ImGui requires EndChild whatever BeginChild returned, so it stays outside the if.
    ImGui::EndChild();
}

bool panel_can_edit(const engine::Session& session) {
    const engine::PermissionState state = engine::permission_state(session);
    // A recorded edit_error withdraws editing even where the permissions allow it;
    // panel_can_comment does not look at it.
    return state.editable && !session.edit_error && state.allows_any(0x8 | 0x400);
}

bool panel_can_comment(const engine::Session& session) {
    const engine::PermissionState state = engine::permission_state(session);
    return state.editable && state.allows_any(0x20);
}

bool inspector_form_editing(const Workspace& workspace) {
    // The pane name counts only while the tools panel is open, so a name left from an earlier
    // visit has no effect.
    const bool form_pane = workspace.tools_panel_open && workspace.tools_pane == "form";
    return (form_pane || workspace.page_tool.kind == PageToolKind::FormField) &&
           !workspace.form_preview;
}

// The pointer refers to an element of documents.tabs, so it must not be kept once that tab may
// have been removed.
DocumentTab* inspected_tab(Documents& documents, DocumentId document) {
    for (DocumentTab& tab : documents.tabs)
        if (tab.document_id == document) return &tab;
    return nullptr;
}

void reveal_rect(DocumentTab& tab, std::uint64_t page, const std::optional<PageRectangle>& rect) {
    // With 5 pages the valid indexes are 0 to 4, so page 5 takes this path, as does a missing
    // rectangle: there is no flash.
    if (!rect || page >= tab.pages.size()) return go_to_page(tab.view, page);
    const auto [x0, y0, x1, y1] = *rect;
    reveal_page_rectangle(tab.view, page, DestFitR{x0, y0, x1, y1}, tab.pages);
    flash_jump_target(tab.frame.area.overlays, page, *rect);
}

void navigate(const Documents& documents, DocumentTab& tab, const NavRequest& request) {
    if (const auto* page = std::get_if<nav::Page>(&request)) {
        go_to_page(tab.view, page->page);
    } else if (const auto* destination = std::get_if<nav::Destination>(&request)) {
        // Without a session for the tab's document, only the page part of the destination is used.
        if (session_of(documents, tab.document_id))
            go_to_destination(tab.view, destination->page, destination->destination, tab.pages);
        else
            go_to_page(tab.view, destination->page);
    } else if (const auto* rect = std::get_if<nav::PageRect>(&request)) {
        reveal_rect(tab, rect->page, rect->rect);
    }
}

void carry_out_layer(Documents& documents, DocumentId document, const LayerSlot& request) {
    engine::Session* session = session_of(documents, document);
    DocumentTab* tab = inspected_tab(documents, document);
    if (!session || !tab) return;
    auto& layers = session->structure.inspected.layers;
    // The index was taken while drawing, so it is checked against the present list. A layer
    // already in the wanted state returns here and keeps its page images.
    if (request.index >= layers.size() || layers[request.index].visible == request.visible) return;
    layers[request.index].visible = request.visible;
    // This call gets only the session, so the new flag must be stored first. The page images are
    // invalidated last, once the change has been applied.
    engine::apply_layer_visibility(*session);
    invalidate_page_images(*tab);
}

}  // namespace ts::ui
