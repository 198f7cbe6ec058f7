/*
 * Draws the row of document tabs followed by the combine tab, and carries out what the user did to
 * them. The loop over documents draws and switches the active tab, but only collects close
 * requests, menu actions and drags in a RowFrame, so the tab list is not reordered or shortened
 * under it. After the loop the drag is resolved, then the one tab action is run, and the combine
 * tab is drawn last. What the toolkit remembers for a tab is tied to its document and dropped once
 * that document has closed.
 */
#include "ui/chrome/tab_row.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/chrome/tab_actions.hpp"
#include "ui/chrome/tab_button.hpp"
#include "ui/chrome/tab_layout.hpp"
#include "ui/chrome/tab_strip.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

struct DragReport {
    std::size_t tab = 0;
    // True in the frame the drag ends, when the tab is to be moved; false while it is still held.
    bool released = false;
};

struct RowFrame {
    std::optional<std::uint64_t> close_request;
    std::optional<TabAction> action;
    // Tabs in drawing order with their index in documents.tabs. Skipped tabs are missing, so a
    // position here can differ from the index.
    std::vector<TabRect> drawn;
    std::optional<DragReport> drag;
    // Pointer x while a tab is being held; empty in the frame of the release.
    std::optional<float> drag_pointer;
};

ImGuiID tab_id(ImGuiID row, DocumentId document) {
    // Hashed from the document rather than the position, so a tab keeps its id, and with it its
    // popup, when it moves along the row.
    return ImHashData(&document, sizeof document, row);
}

// What the toolkit keeps for the tabs of closed documents goes with them;
// the row remembers the documents it last drew to find them.
void forget_closed_tabs(const Documents& documents) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    static const ImGuiID drawn_id = memory_id("tab-row-documents");
    std::vector<DocumentId>& drawn =
        memory_get_or_insert<std::vector<DocumentId>>(context, drawn_id, MemoryLife::Context);
    for (const DocumentId document : drawn) {
        const bool open = std::ranges::any_of(
            documents.tabs, [&](const DocumentTab& tab) { return tab.document_id == document; });
        if (!open) memory_forget_scope(context, document_tab_scope(document));
    }
    // Rewritten only after the comparison above, so a document closed since the last call is still
    // listed when its scope is looked for.
    drawn.clear();
    for (const DocumentTab& tab : documents.tabs) drawn.push_back(tab.document_id);
}

// Centres the tab in the row's scroll area. The last item a tab submits
// is its close box, so scrolling to "here" would centre that instead.
void centre_in_view(const ImRect& tab) {
    // SetScrollFromPosX expects a position relative to the window, so the window's own screen
    // position is taken off.
    ImGui::SetScrollFromPosX(tab.GetCenter().x - ImGui::GetWindowPos().x, 0.5f);
}

void document_tab_at(Documents& documents, const ThemePalette& palette, const TabRowInput& input,
                     std::size_t k, RowFrame& row) {
    const engine::Session* session = tab_session(documents, k);
    if (!session) return;
    const std::optional<std::string> title = tab_title(documents, k);
    if (!title) return;
    const DocumentId document = documents.tabs[k].document_id;
    const bool has_path = session->file_path.has_value();
    std::optional<std::string_view> second;
    // Left empty when it would only repeat the title in the tooltip.
    if (session->file_name != *title) second = session->file_name;
    const ImGuiID id = tab_id(ImGui::GetCurrentWindow()->IDStack.back(), document);
    const bool active = documents.active_tab == k;
    // Must be open while the tab and its menu are drawn; it carries the same scope that
    // forget_closed_tabs drops later.
    const MemoryScope scope(ImGui::GetCurrentContext(), document_tab_scope(document));

    // Asks whether a tab has been drawn, not whether k is 0, because the first documents may have
    // been skipped.
    if (!row.drawn.empty()) ImGui::SameLine(0.0f, kTabSpacing);
    const Response r = document_tab(palette,
                                    {id, "file-text", *title, second, session->dirty, active, k,
                                     input.max_tab_width, input.min_tab_height, true},
                                    row.close_request);
    row.drawn.push_back({k, r.rect});
    // The release is reported as well as the drag, since drag_tab moves the tab only in that
    // frame.
    if (r.dragged || r.drag_stopped) row.drag = DragReport{k, r.drag_stopped};
    if (input.scroll_into_view && active) centre_in_view(r.rect);

    if (r.secondary_clicked || r.long_touched) ImGui::OpenPopupEx(id);
    if (ImGui::BeginPopupEx(id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                    ImGuiWindowFlags_NoSavedSettings)) {
        tab_context_menu(row.action, document, documents.closed_tabs, has_path);
        ImGui::EndPopup();
    }
    if (r.clicked) documents.active_tab = k;
    // Joins the close box's request, so both ways of closing take the same path after the loop.
    if (r.middle_clicked) row.close_request = k;
}

void drag_tab(Documents& documents, const ThemePalette& palette, RowFrame& row) {
    if (!row.drag || !ImGui::IsMousePosValid()) return;
    const float x = ImGui::GetIO().MousePos.x;
    const std::size_t k = row.drag->tab;
    // The marker and the drop use the same count, so the tab lands where the marker stood for that
    // pointer position.
    const std::size_t n = drop_count(row.drawn, k, x);
    if (!row.drag->released) {
        row.drag_pointer = x;
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Grabbing);
        const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        if (auto marker = drop_marker_x(row.drawn, k, n, spacing, clip.Min.x, clip.Max.x)) {
            // front() exists here, because a marker is returned only when another tab has been
            // drawn.
            const ImRect& first = row.drawn.front().rect;
            ImGui::GetWindowDrawList()->AddLine(ImVec2(*marker, first.Min.y + 4.0f),
                                                ImVec2(*marker, first.Max.y - 4.0f),
                                                to_imgui(palette.accent), 2.0f);
        }
        return;
    }
    // A close request holds a tab index and is carried out after this function. Moving a tab now
    // could make that index name another document, so the move gives way.
    if (row.close_request || row.action) return;
    if (auto to = drop_index(row.drawn, k, n, documents.tabs.size())) move_tab(documents, k, *to);
}

void combine_tab(Documents& documents, CombineState& combine, const ThemePalette& palette,
                 const TabRowInput& input, bool first) {
    if (!documents.combine_tab_open) return;
    // An active document takes precedence, even if the combine tab is still marked as selected.
    const bool active = !documents.active_tab && documents.combine_tab_selected;
    // Kept apart from the row's request: this tab passes index 0, which would otherwise read as
    // closing the first document.
    std::optional<std::uint64_t> close_request;
    if (!first) ImGui::SameLine(0.0f, kTabSpacing);
    const std::string title(tr("Combine files"));
    const Response r =
        document_tab(palette,
                     {ImGui::GetID("combine-tab"), "files", title, std::nullopt, false, active, 0,
                      input.max_tab_width, input.min_tab_height, false},
                     close_request);
    if (input.scroll_into_view && active) centre_in_view(r.rect);
    if (r.clicked) {
        show_combine_tab(documents);
    }
    if (close_request || r.middle_clicked) close_combine_tool(documents, combine);
}

}  // namespace

ImGuiID document_tab_scope(DocumentId document) {
    // Depends on the document alone and not on the window, so drawing and forgetting arrive at the
    // same scope.
    return ImHashData(&document, sizeof document, memory_id("document-tab-scope"));
}

std::optional<float> document_tab_list(Documents& documents, CombineState& combine,
                                       const ThemePalette& palette, const TabRowInput& input,
                                       const TabActionRun& run_action) {
    forget_closed_tabs(documents);
    RowFrame row;
    // Stays pushed until the combine tab is done, as drag_tab reads this spacing to put the marker
    // in the middle of a gap.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTabSpacing, 0.0f));
    for (std::size_t k = 0; k < documents.tabs.size(); ++k)
        document_tab_at(documents, palette, input, k, row);
    drag_tab(documents, palette, row);
    // Runs after the loop and the drag, which both rely on the tab indexes recorded during this
    // frame.
    if (auto action = frame_tab_action(row.action, row.close_request, documents)) {
        run_action(*action);
    }
    combine_tab(documents, combine, palette, input, row.drawn.empty());
    ImGui::PopStyleVar();
    return row.drag_pointer;
}

}  // namespace ts::ui
