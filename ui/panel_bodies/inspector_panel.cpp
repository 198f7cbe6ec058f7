/*
 * Draws the inspector beside the active document and then carries out what its panels asked for.
 * While the frame is drawn the panels leave their wishes in one InspectorRequests record; once
 * drawing has returned, these are worked through in a fixed order. The document is passed on by
 * its id and looked up again for later steps, so a step whose tab is no longer found is skipped.
 * Some wishes are not acted on here but returned as command names for the caller.
 */
#include "ui/panel_bodies/inspector_panel.hpp"

#include <imgui.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/compare_documents.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/compare_ui/compare_area.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/comments/attached_files.hpp"
#include "ui/comments/comment_requests.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/open_file.hpp"
#include "ui/panels/bookmark_edit.hpp"
#include "ui/panels/inspector_frame.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/requests/requests.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/sign_ui/sign_state.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The change's first box, else where it would stand.
std::optional<PageRectangle> change_rect(const compare::ChangeSide& side) {
    // Only the first of several boxes is used. With no boxes, `position` stands in, and it may be
    // empty too; the caller then gets a page without a rectangle.
    const std::optional<compare::Box> box =
        side.boxes.empty() ? side.position : std::optional(side.boxes.front());
    if (!box) return std::nullopt;
    return PageRectangle{static_cast<float>((*box)[0]), static_cast<float>((*box)[1]),
                         static_cast<float>((*box)[2]), static_cast<float>((*box)[3])};
}

// Each branch serves one kind of request. Without a finished result all of them are ignored,
// including the one that ends the comparison.
void carry_out_comparison(const InspectorRecords& records, const AreaScope& scope, DocumentTab& tab,
                          const CompareRequest& request) {
    CompareState& compare = records.panels.compare;
    if (!compare.has_result) return;
    if (const auto* select = std::get_if<comparing::SelectChange>(&request)) {
        compare.selected_change = select->index;
        // With three changes, 0 to 2 go on to be revealed; a larger index ends here, before the
        // list is read.
        if (select->index >= compare.changes.size()) return;
        const compare::TextChange& change = compare.changes[select->index];
        reveal_rect(tab, change.new_side.page, change_rect(change.new_side));
        // The new side is shown in the tab the panel belongs to. The old side is shown only if the
        // older version's tab is found, and its absence does not stop the first.
        if (DocumentTab* older = inspected_tab(scope.documents, compare.older))
            reveal_rect(*older, change.old_side.page, change_rect(change.old_side));
    } else if (std::holds_alternative<comparing::MarkDifferences>(request)) {
        mark_compared_differences(records.compare, compare, scope);
    } else if (std::holds_alternative<comparing::OpenReport>(request)) {
        open_compare_report(records.compare, compare, scope);
    } else if (std::holds_alternative<comparing::EndComparison>(request)) {
        // The run marked both versions; no mark outlives its comparison.
        for (DocumentTab& shown : scope.documents.tabs) {
            // Reads the two document ids from `compare`, so the loop has to finish before the
            // state is reset below. Tabs outside the comparison keep their overlays.
            if (&shown == &tab || shown.document_id == compare.older ||
                shown.document_id == compare.newer)
                shown.frame.area.overlays.compare_marks.clear();
        }
        compare = CompareState{};
        records.compare.job.reset();
        scope.workspace.side_panel = kNoSidePanel;
    } else if (const auto* view = std::get_if<comparing::SetView>(&request)) {
        // `show` follows the chosen view and is true for view 1 alone.
        compare.view = view->view;
        compare.view_set = true;
        compare.show = view->view == 1;
    }
}

void carry_out_signature(const InspectorRecords& records, const AreaScope& scope, DocumentTab& tab,
                         SignatureRequest& request, PanelCommands& commands) {
    // The branch is picked at compile time from the request's type. There is no final else, so a
    // type added to SignatureRequest compiles and does nothing until it gets a branch here.
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, signing::ValidateAll>) {
                // Queued for the caller, where the other branches act at once.
                commands.emplace_back("sign.validate");
            } else if constexpr (std::is_same_v<R, signing::GoToPage>) {
                go_to_page(tab.view, r.page);
            } else if constexpr (std::is_same_v<R, signing::TrustCertificate>) {
                add_trusted_certificate(trust_scope(scope), r.certificate);
            } else if constexpr (std::is_same_v<R, signing::OpenSignedVersion>) {
                open_signed_version(scope, r.end, r.revision);
            } else if constexpr (std::is_same_v<R, signing::SignField>) {
                // No placement is given, because the existing field names the place; the page
                // passed is the one in view. The false asks for a plain signature and not a
                // certification.
                start_signing(records.sign, scope, tab.view.current_page, {}, r.field, false);
            } else if constexpr (std::is_same_v<R, signing::ExportCertificate>) {
                export_certificate(scope.transfers, scope.notice, scope.shell, r.certificate);
            } else if constexpr (std::is_same_v<R, signing::ShowCertificates>) {
                // The certificates are moved out of the request, which is why it is taken by
                // non-const reference; it must not be read for them again. The viewer's state is
                // filled before the dialog is asked for.
                records.sign.certificate_viewer = CertificateViewerState{std::move(r.certificates)};
                scope.requests.dialog = DialogKind{Dialog::CertificateViewer};
            }
        },
        request);
}

}  // namespace

// Returns no commands and draws nothing when there is no active tab, no side panel is open or the
// tab has no session.
PanelCommands show_inspector_panel(const InspectorRecords& records, const AreaScope& scope) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DocumentTab* tab = active_document_tab(scope.documents);
    // Values from kNoSidePanel up are not panels, so this test must come before the cast to
    // SidePanel below.
    if (!tab || scope.workspace.side_panel >= kNoSidePanel) return {};
    engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session) return {};
    InspectorRequests requests;
    // Filled by position, so the order here has to match the members of PanelContext. The
    // `requests` given last is what the panels write to and what is carried out after drawing.
    PanelContext context{records.panels,
                         records.comment_tools,
                         scope.documents.engine,
                         scope.shell.get(),
                         static_cast<SidePanel>(scope.workspace.side_panel),
                         *tab,
                         tab->document_id,
                         *session,
                         palette,
                         panel_can_edit(*session),
                         panel_can_comment(*session),
                         inspector_form_editing(scope.workspace),
                         scope.requests.dialog.has_value() || records.palette_open,
                         requests};
    draw_inspector_frame(context);
    // Passes the id and not `tab`, since the steps that follow may change the list of tabs.
    return carry_out_inspector_requests(records, scope, tab->document_id, std::move(requests));
}

// The requests are optional and independent, and several may be present at once. They run in the
// order written, whatever order the panels made them in.
PanelCommands carry_out_inspector_requests(const InspectorRecords& records, const AreaScope& scope,
                                           DocumentId document, InspectorRequests requests) {
    PanelCommands commands;
    Documents& documents = scope.documents;
    // Closing the panel does not cancel the rest: an edit asked for in the same frame is still
    // applied.
    if (requests.close_panel) close_side_panel(scope.workspace);
    if (requests.document_edit && inspected_tab(documents, document))
        apply_edit(scope.edit_scope(), *requests.document_edit);
    if (requests.field_properties)
        open_field_properties(documents, scope.dialogs, scope.requests, scope.notice,
                              requests.field_properties->first, requests.field_properties->second);
    // Goes in ahead of a "sign.validate" added further down, so the caller receives the panel's
    // own command first.
    if (requests.command) commands.push_back(std::string(*requests.command));
    if (requests.accessibility && inspected_tab(documents, document))
        carry_out_accessibility_action(
            accessibility_scope(records.panels.tags_panel, records.panels.accessibility, scope),
            *requests.accessibility);
    // The tab is looked up here and not once at the top, because the steps above may have changed
    // the tabs.
    if (requests.comparison)
        if (DocumentTab* tab = inspected_tab(documents, document))
            carry_out_comparison(records, scope, *tab, *requests.comparison);
    if (requests.signature)
        if (DocumentTab* tab = inspected_tab(documents, document))
            carry_out_signature(records, scope, *tab, *requests.signature, commands);
    // Runs in every call; no member of `requests` decides it.
    carry_out_comment_requests(records.comment_tools, scope.dialogs.comment_props, scope, document);
    if (requests.bookmark)
        apply_bookmark_edit(scope.edit_scope(), records.panels, *requests.bookmark);
    // Needs only the session, not a tab. Mode 1 is passed on as true and other modes as false.
    if (requests.attachment && session_of(documents, document))
        open_attachment(scope, document, requests.attachment->index,
                        requests.attachment->mode == 1);
    if (requests.layer) carry_out_layer(documents, document, *requests.layer);
    // Comes last, so that the view moves after the edits above have been made.
    if (requests.navigate)
        if (DocumentTab* tab = inspected_tab(documents, document))
            navigate(documents, *tab, *requests.navigate);
    return commands;
}

}  // namespace ts::ui
