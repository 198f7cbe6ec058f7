/*
 * Carries out what a document's scripts left behind. handle_document_script_requests first tells
 * of scripts that were turned off, then moves console output to the log, performs the requests in
 * their order and finally shows a message. Since a request can switch tabs or open a dialog, the
 * tab is found anew for each one and passed down as a pointer that may be null.
 */
#include "ui/app/document_script_requests.hpp"

#include <optional>
#include <string>

#include "base/overloaded.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/document_address.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using engine::ScriptRequest;

void show_timed_out_notice_once(App& app, DocumentTab* tab, engine::DocumentId document) {
    // The flag lives in the tab, so the notice comes once per tab, however often effects are
    // handled for it.
    if (!tab || tab->scripts_off_notice_shown) return;
    const engine::Session* session = session_of(app.documents, document);
    if (!session || !session->scripts_off) return;
    tab->notice_hidden = false;
    tab->scripts_off_notice_shown = true;
    set_notice_text(app.notice,
                    std::string(tr("This form's scripts are turned off because one ran too "
                                   "long. Reopen the document to run them again.")));
}

void go_to_requested_page(DocumentTab& tab, std::uint64_t page) {
    // The page is set first and the leftovers of the earlier view are cleared after it; a pending
    // position, zoom anchor or scroll would otherwise move the view off the requested page.
    go_to_page(tab.view, page);
    tab.view.pending_position.reset();
    tab.view.zoom_anchor.reset();
    tab.view.pending_scroll_y = 0;
}

// The Print dialog works on the active tab, so the requesting document's
// tab is made active first; without one the request is passed over.
void print_requesting_document(App& app, engine::DocumentId document) {
    const std::optional<std::size_t> index = tab_of_document(app.documents, document);
    if (!index) return;
    app.documents.active_tab = *index;
    open_print_dialog(app.print_dialog, app.documents, app.requests, app.settings.units);
}

void act_on_script_request(App& app, engine::DocumentId document, DocumentTab* tab,
                           const ScriptRequest& request) {
    // Each kind of request has its own handler and there is no catch-all, so a kind added to the
    // variant does not compile until it is handled here. The last three kinds are accepted and
    // have no effect.
    std::visit(base::Overloaded{
                   [&](const ScriptRequest::Print&) { print_requesting_document(app, document); },
                   [&](const ScriptRequest::GoToPage& go) {
                       // A document without a tab has no view to move, so the request is passed
                       // over.
                       if (tab) go_to_requested_page(*tab, go.page);
                   },
                   [&](const ScriptRequest::OpenAddress& open) {
                       // The address is marked as coming from a script and goes through the
                       // address check instead of being opened here.
                       check_document_address(app.requests, app.notice, open.address,
                                              LinkSource::Script);
                   },
                   [&](const ScriptRequest::SubmitForm& submit) {
                       set_status_message(app.notice,
                                          "The form asks to be submitted to {u}; Tessolan doesn't "
                                          "send form data. Save the document to keep your entries.",
                                          {{"u", submit.address}});
                   },
                   [&](const ScriptRequest::Save&) {
                       // A document may only ask; the user decides whether to save.
                       tell_command_availability(app, "file.save_as");
                   },
                   [](const ScriptRequest::NameList&) {},
                   [](const ScriptRequest::SetFocus&) {},
                   [](const ScriptRequest::Beep&) {},
               },
               request.value);
}

}  // namespace

void handle_document_script_requests(App& app, engine::DocumentId document,
                                     engine::ScriptEffects effects) {
    const std::optional<std::size_t> index = tab_of_document(app.documents, document);
    DocumentTab* tab = index ? &app.documents.tabs[*index] : nullptr;
    // Comes before the empty check, because a script that was stopped may have left no effects at
    // all.
    show_timed_out_notice_once(app, tab, document);
    if (effects.empty()) return;
    for (std::string& line : effects.console_lines)
        app.dialogs.console_log.push_back(std::move(line));
    // Errors are logged after all console lines, so the log does not show which line an error
    // followed; the prefix tells the two apart.
    for (const std::string& error : effects.errors)
        app.dialogs.console_log.push_back("Error: " + error);
    for (const ScriptRequest& request : effects.requests) {
        // A request may open a dialog or switch tabs; the tab is looked up
        // again so that it never dangles.
        const std::optional<std::size_t> current = tab_of_document(app.documents, document);
        act_on_script_request(app, document, current ? &app.documents.tabs[*current] : nullptr,
                              request);
    }
    // Of several messages only the last is shown: "a", "b", "c" leaves "c". It is set after the
    // requests, and so after any notice they gave.
    if (!effects.messages.empty()) set_notice_text(app.notice, std::move(effects.messages.back()));
}

}  // namespace ts::ui
