#include "ui/app/inspector_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/compare_documents.hpp"
#include "engine/permission_queries.hpp"
#include "engine/render_settings.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_steps.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/open_file.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/bookmark_edit.hpp"
#include "ui/panels/navigation_panel.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/outlined_frames.hpp"

namespace ts::ui {

namespace {

// Inner margins of the frame: left, right, top, bottom.
constexpr float kLeft = 14.0f;
constexpr float kRight = 12.0f;
constexpr float kTop = 12.0f;
constexpr float kBottom = 8.0f;

DocumentTab* tab_of(App& app, DocumentId document) {
    for (DocumentTab& tab : app.documents.tabs)
        if (tab.document_id == document) return &tab;
    return nullptr;
}

bool form_editing(const App& app) {
    const bool form_pane = app.workspace.tools_panel_open && app.workspace.tools_pane == "form";
    return (form_pane || app.workspace.page_tool.kind == PageToolKind::FormField) &&
           !app.workspace.form_preview;
}

// Shows the rectangle (page space, y upward) near the view's top left corner
// and flashes it; without one, the page.
void reveal_rect(DocumentTab& tab, std::uint64_t page, const std::optional<PageRectangle>& rect) {
    if (!rect || page >= tab.pages.size()) return go_to_page(tab.view, page);
    const auto [x0, y0, x1, y1] = *rect;
    reveal_page_rectangle(tab.view, page, DestFitR{x0, y0, x1, y1}, tab.pages);
    flash_jump_target(tab.frame.area.overlays, page, *rect);
}

// The change's first box, else where it would stand.
std::optional<PageRectangle> change_rect(const compare::ChangeSide& side) {
    const std::optional<compare::Box> box =
        side.boxes.empty() ? side.position : std::optional(side.boxes.front());
    if (!box) return std::nullopt;
    return PageRectangle{static_cast<float>((*box)[0]), static_cast<float>((*box)[1]),
                         static_cast<float>((*box)[2]), static_cast<float>((*box)[3])};
}

void navigate(App& app, DocumentTab& tab, const NavRequest& request) {
    if (const auto* page = std::get_if<nav::Page>(&request)) {
        go_to_page(tab.view, page->page);
    } else if (const auto* destination = std::get_if<nav::Destination>(&request)) {
        if (session_of(app.documents, tab.document_id))
            go_to_destination(tab.view, destination->page, destination->destination, tab.pages);
        else
            go_to_page(tab.view, destination->page);
    } else if (const auto* rect = std::get_if<nav::PageRect>(&request)) {
        reveal_rect(tab, rect->page, rect->rect);
    }
}

void carry_out_comparison(App& app, DocumentTab& tab, const CompareRequest& request) {
    CompareState& compare = app.panels.compare;
    if (!compare.has_result) return;
    if (const auto* select = std::get_if<comparing::SelectChange>(&request)) {
        compare.selected_change = select->index;
        if (select->index >= compare.changes.size()) return;
        const compare::TextChange& change = compare.changes[select->index];
        reveal_rect(tab, change.new_side.page, change_rect(change.new_side));
        if (DocumentTab* older = tab_of(app, compare.older))
            reveal_rect(*older, change.old_side.page, change_rect(change.old_side));
    } else if (std::holds_alternative<comparing::MarkDifferences>(request)) {
        mark_compared_differences(app.compare, app.panels.compare, area_scope(app));
    } else if (std::holds_alternative<comparing::OpenReport>(request)) {
        open_compare_report(app.compare, app.panels.compare, area_scope(app));
    } else if (std::holds_alternative<comparing::EndComparison>(request)) {
        // The run marked both versions; no mark outlives its comparison.
        for (DocumentTab& shown : app.documents.tabs) {
            if (&shown == &tab || shown.document_id == compare.older ||
                shown.document_id == compare.newer)
                shown.frame.area.overlays.compare_marks.clear();
        }
        compare = CompareState{};
        app.compare.job.reset();
        app.workspace.side_panel = kNoSidePanel;
    } else if (const auto* view = std::get_if<comparing::SetView>(&request)) {
        compare.view = view->view;
        compare.view_set = true;
        compare.show = view->view == 1;
    }
}

void carry_out_signature(App& app, DocumentTab& tab, SignatureRequest& request) {
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, signing::ValidateAll>) {
                explain_command(app, "sign.validate");
            } else if constexpr (std::is_same_v<R, signing::GoToPage>) {
                go_to_page(tab.view, r.page);
            } else if constexpr (std::is_same_v<R, signing::TrustCertificate>) {
                add_trusted_certificate(trust_scope(app), r.certificate);
            } else if constexpr (std::is_same_v<R, signing::OpenSignedVersion>) {
                open_signed_version(area_scope(app), r.end, r.revision);
            } else if constexpr (std::is_same_v<R, signing::SignField>) {
                start_signing(app.sign, area_scope(app), tab.view.current_page, {}, r.field, false);
            } else if constexpr (std::is_same_v<R, signing::ExportCertificate>) {
                export_certificate(app.transfers, app.notice, app.gui_context, r.certificate);
            } else if constexpr (std::is_same_v<R, signing::ShowCertificates>) {
                app.sign.certificate_viewer = CertificateViewerState{std::move(r.certificates)};
                app.requests.dialog = DialogKind{Dialog::CertificateViewer};
            }
        },
        request);
}

void carry_out_layer(App& app, DocumentId document, const LayerSlot& request) {
    engine::Session* session = session_of(app.documents, document);
    DocumentTab* tab = tab_of(app, document);
    if (!session || !tab) return;
    auto& layers = session->structure.inspected.layers;
    if (request.index >= layers.size() || layers[request.index].visible == request.visible) return;
    layers[request.index].visible = request.visible;
    engine::apply_layer_visibility(*session);
    invalidate_page_images(*tab);
}

void draw_frame(PanelContext& context) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImRect rect(min, ImVec2(min.x + avail.x, min.y + avail.y));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(rect.Min, rect.Max, styled(context.palette.panel_bg));
    list->AddRect(rect.Min, rect.Max, styled(context.palette.border), 0.0f, 0, 1.0f);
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
    ImGui::EndChild();
}

}  // namespace

bool panel_can_edit(const engine::Session& session) {
    const engine::PermissionState state = engine::permission_state(session);
    return state.editable && !session.edit_error && state.allows_any(0x8 | 0x400);
}

bool panel_can_comment(const engine::Session& session) {
    const engine::PermissionState state = engine::permission_state(session);
    return state.editable && state.allows_any(0x20);
}

void show_inspector_panel(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || app.workspace.side_panel >= kNoSidePanel) return;
    engine::Session* session = session_of(app.documents, tab->document_id);
    if (!session) return;
    InspectorRequests requests;
    PanelContext context{app.panels,
                         app.comment_tools,
                         app.documents.engine,
                         app.gui_context.get(),
                         static_cast<SidePanel>(app.workspace.side_panel),
                         *tab,
                         tab->document_id,
                         *session,
                         palette,
                         panel_can_edit(*session),
                         panel_can_comment(*session),
                         form_editing(app),
                         dialog_open(app) || app.chrome.palette_open,
                         requests};
    draw_frame(context);
    carry_out_inspector_requests(app, tab->document_id, std::move(requests));
}

void carry_out_inspector_requests(App& app, DocumentId document, InspectorRequests requests) {
    if (requests.close_panel) close_side_panel(app.workspace);
    if (requests.document_edit && tab_of(app, document))
        apply_edit(edit_scope(app), *requests.document_edit);
    if (requests.field_properties)
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice,
                              requests.field_properties->first, requests.field_properties->second);
    if (requests.command) explain_command(app, *requests.command);
    if (requests.accessibility && tab_of(app, document))
        carry_out_accessibility_action(accessibility_scope(app), *requests.accessibility);
    if (requests.comparison)
        if (DocumentTab* tab = tab_of(app, document))
            carry_out_comparison(app, *tab, *requests.comparison);
    if (requests.signature)
        if (DocumentTab* tab = tab_of(app, document))
            carry_out_signature(app, *tab, *requests.signature);
    carry_out_comment_requests(app, document);
    if (requests.bookmark) apply_bookmark_edit(edit_scope(app), app.panels, *requests.bookmark);
    if (requests.attachment && session_of(app.documents, document))
        open_attachment(app, document, requests.attachment->index, requests.attachment->mode == 1);
    if (requests.layer) carry_out_layer(app, document, *requests.layer);
    if (requests.navigate)
        if (DocumentTab* tab = tab_of(app, document)) navigate(app, *tab, *requests.navigate);
}

}  // namespace ts::ui
