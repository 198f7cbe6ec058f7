/*
 * Decides whether a tab, all tabs or the window can close at once or must wait for an answer, and
 * carries a waiting close through to its end. A request that meets unsaved changes leaves a
 * PendingClose in Requests, the one slot these functions share. finish_pending_close takes it out,
 * deals with a single tab and lets continue_pending_close put it back while changed tabs remain.
 * When the answer is to save, the rest of the close travels inside the save's completion callback.
 */
#include "ui/document_files/closing.hpp"

#include <string>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/comments/comment_composer.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/text_edit_session.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Both flags are set before the command goes out, so whatever handles Close already finds the quit
// confirmed.
void close_window(Documents& documents, ShellContext& context) {
    documents.closing = true;
    documents.quit_confirmed = true;
    context.send(command::Close{});
}

// The session must be emptied too: finish_pending_close captures one only when none is held, so a
// later close of the window would otherwise keep the old one.
void forget_closing_session(Documents& documents) {
    documents.closing_session.reset();
    documents.closing = false;
}

// After one tab of a close went: ask about the next changed tab, or close
// the window once none is left.
void continue_pending_close(Documents& documents, Requests& requests, const PendingClose& close,
                            ShellContext* context) {
    // A question recorded in the meantime is not overwritten, and a close of a single tab has
    // nothing to go on to.
    if (requests.pending_close || close.target == PendingClose::Target::Tab) return;
    if (any_tab_unsaved(documents)) {
        requests.pending_close = close;
    } else if (close.target == PendingClose::Target::Window && context != nullptr) {
        close_window(documents, *context);
    }
}

// A draft counts only if field_fill_edit yields an edit for it. The session's form_fields must be
// set whenever the tab holds a field draft, as it is dereferenced here.
bool field_draft_changes(const DocumentTab& tab, const engine::Session& session) {
    return tab.field_draft && field_fill_edit(*tab.field_draft, *session.form_fields);
}

}  // namespace

bool tab_has_unsaved_changes(const Documents& documents, std::size_t tab_index) {
    const engine::Session* session = tab_session(documents, tab_index);
    // A tab without a session counts as unchanged, so it closes without a question.
    if (!session) return false;
    const DocumentTab& tab = documents.tabs[tab_index];
    return session->dirty || tab.pending_edit || text_box_draft_unsaved(tab) ||
           field_draft_changes(tab, *session) ||
           (tab.fill_sign_input && !trimmed_fill_sign_text(*tab.fill_sign_input).empty()) ||
           (tool_record<EditingTabRecord>(tab).text_edit &&
            paragraph_changed(*tool_record<EditingTabRecord>(tab).text_edit)) ||
           composer_holds_input(tab);
}

bool any_tab_unsaved(const Documents& documents) {
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        if (tab_has_unsaved_changes(documents, i)) return true;
    }
    return false;
}

void request_close_tab(const AreaScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return;
    if (!tab_has_unsaved_changes(scope.documents, tab_index)) {
        scope.close_tab(tab_index);
        return;
    }
    // Keeps the document's id, not the tab's index, because indexes can shift before the answer
    // arrives.
    scope.requests.pending_close =
        PendingClose{PendingClose::Target::Tab, scope.documents.tabs[tab_index].document_id};
}

void request_close_all_tabs(const AreaScope& scope) {
    // Goes from the last tab to the first, so closing one does not shift those still to be
    // visited. The test comes before the decrement takes effect, so three tabs give 2, 1, 0 and no
    // tabs give no pass.
    for (std::size_t i = scope.documents.tabs.size(); i-- > 0;) {
        if (!tab_has_unsaved_changes(scope.documents, i)) scope.close_tab(i);
    }
    if (any_tab_unsaved(scope.documents))
        scope.requests.pending_close = PendingClose{PendingClose::Target::AllTabs, 0};
}

std::optional<std::size_t> pending_close_tab(const Documents& documents,
                                             const PendingClose& close) {
    if (close.target == PendingClose::Target::Tab)
        return tab_of_document(documents, close.document);
    // Searched anew for each answer, so a tab saved or closed since the question is passed over.
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        if (tab_has_unsaved_changes(documents, i)) return i;
    }
    return std::nullopt;
}

void close_after_save(const PendingClose& close, const AreaScope& scope) {
    // Looks the tab up again by its document, as it may have moved or gone while the save was
    // waiting. If it has gone, the rest of the close still goes on.
    if (const auto done = tab_of_document(scope.documents, close.document)) scope.close_tab(*done);
    continue_pending_close(scope.documents, scope.requests, close, scope.shell.get());
}

void finish_pending_close(SaveRuns& saves, const AreaScope& scope, ShellContext& context,
                          std::uint8_t answer, const LastSession& open_now) {
    if (!scope.requests.pending_close) return;
    const PendingClose close = *scope.requests.pending_close;
    // Emptied before anything is done, because continue_pending_close gives way to a record that
    // is still there.
    scope.requests.pending_close.reset();
    const bool window = close.target == PendingClose::Target::Window;
    const std::optional<std::size_t> tab = pending_close_tab(scope.documents, close);
    if (!tab) {
        if (window) close_window(scope.documents, context);
        return;
    }
    if (answer == 2) {
        if (window) forget_closing_session(scope.documents);
        return;
    }
    // The tabs about to close one by one are still the session to reopen.
    if (window && !scope.documents.closing_session) scope.documents.closing_session = open_now;
    if (answer == 1) {
        scope.documents.active_tab = *tab;
        // The close goes on only once the save happened, which may wait for
        // an answer or a chosen path; otherwise everything stays open. A
        // save made for a close never rewrites the whole file. The captured
        // session waits with the rest of the close, so a save that is given
        // up anywhere drops it too.
        PendingClose subject = close;
        // A close of all tabs or of the window carries document 0, so the callback needs the id of
        // the tab being saved. The target stays, which lets the close go on afterwards.
        subject.document = scope.documents.tabs[*tab].document_id;
        SaveCompletion follow_up = [subject,
                                    record = std::exchange(scope.documents.closing_session,
                                                           std::nullopt)](const AreaScope& saved) {
            // Put back before close_after_save, which may close the window straight away.
            if (record) saved.documents.closing_session = record;
            close_after_save(subject, saved);
        };
        // Text still being typed has to enter the document before it is saved. If that fails, the
        // save is not started and the tab stays open.
        if (!commit_pending_edits(scope.edit_scope(), subject.document)) return;
        const engine::Session* session = session_of(scope.documents, subject.document);
        // A copy: the save replaces the session's record of its file.
        const std::optional<std::string> path = session ? session->file_path : std::nullopt;
        if (path && !is_mail_attachment_temp_path(*path))
            save_with_change_check(saves, scope, subject.document, *path, false,
                                   std::move(follow_up));
        else
            save_to_chosen_path(saves, scope, subject.document, false, std::move(follow_up));
        return;
    }
    // Reached by every answer other than 1 and 2, so an unexpected value also closes the tab
    // without saving.
    scope.close_tab(*tab);
    continue_pending_close(scope.documents, scope.requests, close, &context);
}

bool handle_close_request(const AreaScope& scope, ShellContext& context) {
    if (any_tab_unsaved(scope.documents)) {
        scope.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
        // Asks for a new frame so that the prompt can appear without waiting for other input.
        context.request_repaint();
        return false;
    }
    clear_recovery_when_clean(scope.recovery, any_tab_unsaved(scope.documents));
    scope.documents.quit_confirmed = true;
    context.send(command::Close{});
    return true;
}

// Does nothing when no document tab is active.
void revert_to_saved(DocumentReloads& reloads, const AreaScope& scope) {
    // A large document is read again on a worker: a later frame finishes it.
    if (const DocumentTab* tab = active_document_tab(scope.documents))
        start_reload(reloads, scope,
                     {tab->document_id, ReloadOrder::Kind::Revert, nullptr, std::nullopt});
}

}  // namespace ts::ui
