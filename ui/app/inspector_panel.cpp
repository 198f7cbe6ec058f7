/*
 * Shows the inspector for the active document and turns what the user did in it into changes to
 * the program. Drawing fills a local InspectorRequests value, and the work starts after the
 * drawing call has returned, so the references the panels draw from stay in use only while nothing
 * is being carried out. From then on the document is known by its id, and steps that need its tab
 * look it up again, because an earlier step may have changed the tabs. Comparison and signature
 * requests are variants, each unpacked by a helper of its own.
 */
#include "ui/app/inspector_panel.hpp"

#include <imgui.h>

#include <type_traits>
#include <utility>
#include <variant>

#include "engine/compare_documents.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/comments/attached_files.hpp"
#include "ui/comments/comment_requests.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/open_file.hpp"
#include "ui/panels/bookmark_edit.hpp"
#include "ui/panels/inspector_frame.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The change's first box, else where it would stand.
std::optional<PageRectangle> change_rect(const compare::ChangeSide& side) {
    // Wrapping the front box in std::optional gives both arms one type. With no boxes and no
    // position the result is empty, and the caller passes that on to reveal_rect with the page
    // alone.
    const std::optional<compare::Box> box =
        side.boxes.empty() ? side.position : std::optional(side.boxes.front());
    if (!box) return std::nullopt;
    return PageRectangle{static_cast<float>((*box)[0]), static_cast<float>((*box)[1]),
                         static_cast<float>((*box)[2]), static_cast<float>((*box)[3])};
}

// Handles one alternative per call. Without a result every request is dropped, including the ones
// that end the comparison or switch its view.
void carry_out_comparison(App& app, DocumentTab& tab, const CompareRequest& request) {
    CompareState& compare = app.panels.compare;
    if (!compare.has_result) return;
    if (const auto* select = std::get_if<comparing::SelectChange>(&request)) {
        compare.selected_change = select->index;
        // With three changes, indexes 0 to 2 go on; 3 stops here, before the list is read past its
        // end.
        if (select->index >= compare.changes.size()) return;
        const compare::TextChange& change = compare.changes[select->index];
        reveal_rect(tab, change.new_side.page, change_rect(change.new_side));
        // The new side is revealed in the tab the request came from. The older version has its own
        // tab, which is scrolled only if it is found.
        if (DocumentTab* older = inspected_tab(app.documents, compare.older))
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
        // This must follow the loop: `compare` refers to the shared panel state, and the reset
        // wipes the older and newer ids the loop matches tabs against.
        compare = CompareState{};
        app.compare.job.reset();
        // The value show_inspector_panel reads as no panel, so the inspector isn't drawn on the
        // next call.
        app.workspace.side_panel = kNoSidePanel;
    } else if (const auto* view = std::get_if<comparing::SetView>(&request)) {
        compare.view = view->view;
        compare.view_set = true;
        // View 1 turns `show` on; any other value, such as 0 or 2, turns it off.
        compare.show = view->view == 1;
    }
}

// The request is taken by non-const reference because showing certificates moves the list out of
// it; don't read it again afterwards.
void carry_out_signature(App& app, DocumentTab& tab, SignatureRequest& request) {
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            // The lambda is instantiated once per alternative, and `if constexpr` drops the
            // branches whose members that type lacks. An alternative without a branch compiles and
            // does nothing.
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

}  // namespace

void show_inspector_panel(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DocumentTab* tab = active_document_tab(app.documents);
    // kNoSidePanel is the upper bound for panel indexes, so this check must come before the cast
    // to SidePanel below.
    if (!tab || app.workspace.side_panel >= kNoSidePanel) return;
    engine::Session* session = session_of(app.documents, tab->document_id);
    if (!session) return;
    InspectorRequests requests;
    // Values are matched by position. The flags near the end sit side by side, so swapping two of
    // them could go unnoticed by the compiler.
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
                         inspector_form_editing(app.workspace),
                         dialog_open(app) || app.chrome.palette_open,
                         requests};
    draw_inspector_frame(context);
    carry_out_inspector_requests(app, tab->document_id, std::move(requests));
}

// Takes the requests by value, so the helpers may move from them. The steps are independent `if`s,
// not alternatives: several requests raised in one frame are all tried, in this order.
void carry_out_inspector_requests(App& app, DocumentId document, InspectorRequests requests) {
    if (requests.close_panel) close_side_panel(app.workspace);
    // The edit is applied only while the document still has a tab; otherwise it is dropped
    // silently.
    if (requests.document_edit && inspected_tab(app.documents, document))
        apply_edit(edit_scope(app), *requests.document_edit);
    if (requests.field_properties)
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice,
                              requests.field_properties->first, requests.field_properties->second);
    if (requests.command) explain_command(app, *requests.command);
    if (requests.accessibility && inspected_tab(app.documents, document))
        carry_out_accessibility_action(accessibility_scope(app), *requests.accessibility);
    if (requests.comparison)
        if (DocumentTab* tab = inspected_tab(app.documents, document))
            carry_out_comparison(app, *tab, *requests.comparison);
    if (requests.signature)
        if (DocumentTab* tab = inspected_tab(app.documents, document))
            carry_out_signature(app, *tab, *requests.signature);
    // Runs on every call, with no request to test, since its input doesn't come from `requests`.
    carry_out_comment_requests(app.comment_tools, app.dialogs.comment_props, area_scope(app),
                               document);
    if (requests.bookmark) apply_bookmark_edit(edit_scope(app), app.panels, *requests.bookmark);
    // Mode 1 passes true to open_attachment and every other mode false.
    if (requests.attachment && session_of(app.documents, document))
        open_attachment(area_scope(app), document, requests.attachment->index,
                        requests.attachment->mode == 1);
    if (requests.layer) carry_out_layer(app.documents, document, *requests.layer);
    // Comes last, so the view moves after the edit and the other requests have been handled.
    if (requests.navigate)
        if (DocumentTab* tab = inspected_tab(app.documents, document)) navigate(app.documents, *tab, *requests.navigate);
}

}  // namespace ts::ui
