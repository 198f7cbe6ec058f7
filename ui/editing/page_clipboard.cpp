#include "ui/editing/page_clipboard.hpp"

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

std::string page_count_text(std::size_t count) {
    if (count == 1) return std::string(tr("1 page"));
    return fill_placeholders(tr("{n} pages"), {{"n", std::to_string(count)}});
}

}  // namespace

void copy_or_cut_pages(App& app, bool cut) {
    if (!commit_pending_text_edit(app)) return;
    const DocumentTab* tab = active_document_tab(app);
    if (!tab) return;
    const engine::Session* session = session_of(app, tab->document_id);
    if (!session) return;
    std::vector<std::uint64_t> pages = selected_or_current_pages(*tab);
    if (cut && pages.size() >= session->structure.inspected.pages.size()) {
        set_status_message(app, "A document needs at least one page: copy instead", {});
        return;
    }
    app.page_clipboard =
        PageClipboard{session->file_name, session->file_bytes, pages, tab->document_id};
    if (cut && !apply_edit(app, engine::edits::DeletePages{pages})) return;
    set_status_message(app, cut ? "Cut {what}" : "Copied {what}",
                       {{"what", page_count_text(pages.size())}});
}

void paste_pages(App& app) {
    const PageClipboard& clipboard = app.page_clipboard;
    if (clipboard.pages.empty()) {
        set_status_message(app, "Copy or cut pages first", {});
        return;
    }
    const DocumentTab* tab = active_document_tab(app);
    if (!tab) return;
    const std::uint64_t at = position_after_selection(*tab);
    const bool same_document = clipboard.source_document == tab->document_id;
    if (!apply_edit(app, engine::edits::InsertPagesFrom{clipboard.source_name, clipboard.pages,
                                                        clipboard.source_bytes, at, same_document}))
        return;
    std::vector<std::uint64_t> pasted(clipboard.pages.size());
    for (std::size_t i = 0; i < pasted.size(); ++i) pasted[i] = at + i;
    if (DocumentTab* after = active_document_tab(app)) set_page_selection(*after, pasted);
}

}  // namespace ts::ui
