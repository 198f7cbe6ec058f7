/*
 * Puts a tab's chosen pages on the editing state's clipboard and later inserts them, with both the
 * cut's deletion and the paste going through apply_edit. A copy records page indices, the
 * session's shared bytes and, for a protected source, a parsed copy. A paste works from that
 * record and the active tab and does not look the source session up again. The last-page and
 * security checks run before the old clipboard is replaced, so a refusal there leaves it as it
 * was.
 */
#include "ui/editing/page_clipboard.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/source_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

std::string page_count_text(std::size_t count) {
    if (count == 1) return std::string(tr("1 page"));
    return fill_placeholders(tr("{n} pages"), {{"n", std::to_string(count)}});
}

// A protected document's bytes cannot be read again without its password,
// so the clipboard keeps the session's reading of it instead.
std::shared_ptr<const cos::Document> protected_source(const engine::Session& session) {
    const std::optional<cos::Document>& document = session.document;
    // Either kind of security is enough; an unprotected document gives null, and a paste then
    // relies on the bytes.
    if (!document || (!document->security && !document->new_security)) return nullptr;
    return std::make_shared<const cos::Document>(cos::copy_document(*document));
}

}  // namespace

void copy_or_cut_pages(const EditScope& scope, bool cut) {
    // Done before the session is looked up, so the bytes and page list below are read after it.
    if (!commit_pending_text_edit(scope)) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session) return;
    std::vector<std::uint64_t> pages = selected_or_current_pages(*tab);
    if (cut && pages.size() >= session->structure.inspected.pages.size()) {
        set_status_message(scope.notice, "A document needs at least one page: copy instead", {});
        return;
    }
    // `pages` is copied in, since the deletion and the message still need it.
    PageClipboard taken{session->file_name, session->file_bytes, pages, tab->document_id,
                        protected_source(*session)};
    if (taken.read_source) {
        if (auto usable = engine::check_read_source(taken.source_name, *taken.read_source);
            !usable) {
            set_notice_display(scope.notice, usable.error());
            return;
        }
    }
    scope.editing.page_clipboard = std::move(taken);
    // The clipboard is already filled, so pages whose deletion fails can still be pasted.
    if (cut && !apply_edit(scope, engine::edits::DeletePages{pages})) return;
    set_status_message(scope.notice, cut ? "Cut {what}" : "Copied {what}",
                       {{"what", page_count_text(pages.size())}});
}

void paste_pages(const EditScope& scope) {
    const PageClipboard& clipboard = scope.editing.page_clipboard;
    if (clipboard.pages.empty()) {
        set_status_message(scope.notice, "Copy or cut pages first", {});
        return;
    }
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    // With indices 1 and 4 selected this is 5; two pasted pages then select 5 up to, not
    // including, 7.
    const std::uint64_t at = position_after_selection(*tab);
    const DocumentId document = tab->document_id;
    const bool same_document = clipboard.source_document == document;
    // The pasted pages are selected once they are in the document.
    apply_edit(scope,
               engine::edits::InsertPagesFrom{clipboard.source_name, clipboard.pages,
                                              clipboard.source_bytes, at, same_document,
                                              clipboard.read_source},
               select_inserted_pages(document, at, at + clipboard.pages.size()));
}

}  // namespace ts::ui
