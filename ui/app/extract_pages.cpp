/*
 * Copies the selected pages, or the current page when none is selected, out of the active
 * document. They go either into one new PDF that opens in a tab or into one PDF per page for a
 * chosen folder. run_extract_pages gathers the pages and the name and picks the way. Deleting the
 * pages from the source comes last in both: after the tab has opened, or in a callback after the
 * files are written. The folder dialog leaves time for edits, so the source's edit count travels
 * in ExtractedFiles and is compared before anything is deleted.
 */
#include "ui/app/extract_pages.hpp"

#include <functional>
#include <vector>

#include "engine/derived_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/app/folder_writes.hpp"
#include "ui/app/generated_document.hpp"
#include "ui/app/pick_continuations.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void extract_failed(NoticeState& notice, const engine::EngineError& error) {
    set_status_message(notice, "Couldn't extract pages: {e}", {{"e", error.message()}});
}

std::string extracted_notice(std::size_t pages) {
    // Singular and plural are separate whole sentences, so each can be translated by itself.
    if (pages == 1) return std::string(tr("Extracted 1 page"));
    return fill_placeholders(tr("Extracted {n} pages"), {{"n", std::to_string(pages)}});
}

void extract_as_one_document(App& app, std::size_t source_tab, const ExtractName& name,
                             const std::string& document_name,
                             const std::vector<std::uint64_t>& pages, bool delete_pages,
                             OpenGenerated open) {
    // The id is kept as well as the tab index, since opening the copy can change which document
    // the index refers to.
    const engine::DocumentId id = app.documents.tabs[source_tab].document_id;
    auto bytes = engine::extract_pages_as_document(app.documents.engine, id, pages);
    if (!bytes) return extract_failed(app.notice, bytes.error());
    // A typed name "notes" gives "notes.pdf". Without one, a document called "report" gives
    // "report (extract).pdf", which sets the copy apart from its source.
    const std::string file = name.custom ? fitted_file_name(name.base, ".pdf")
                                         : fitted_file_name(document_name, " (extract).pdf");
    // The pages go only once their copy is safely open in its own tab.
    if (!open(app, file, *bytes, extracted_notice(pages.size())) || !delete_pages) return;
    // The index must still be in range and still lead to the same document; otherwise the deletion
    // would hit another document's pages.
    if (source_tab >= app.documents.tabs.size() || app.documents.tabs[source_tab].document_id != id)
        return;
    // The edit goes to the active document, and the newly opened copy may be that now, so the
    // source is made active first.
    app.documents.active_tab = source_tab;
    apply_edit(edit_scope(app), engine::edits::DeletePages{pages});
}

// All files are built in memory before a folder is asked for. A failure on one page abandons the
// whole extract, so no partial set reaches the disk.
void extract_as_separate_files(App& app, engine::DocumentId id, const ExtractName& name,
                               const std::vector<std::uint64_t>& pages, bool delete_pages) {
    ExtractedFiles extracted;
    for (const std::uint64_t page : pages) {
        auto bytes = engine::extract_pages_as_document(app.documents.engine, id, {page});
        if (!bytes) return extract_failed(app.notice, bytes.error());
        // Pages are 0-based but names count from 1: page 4 of "report" becomes "report (page
        // 5).pdf". A typed name stands alone only for a single page; with several, the number
        // keeps the names apart.
        const std::string file =
            name.custom && pages.size() == 1
                ? fitted_file_name(name.base, ".pdf")
                : fitted_file_name(name.base, " (page " + std::to_string(page + 1) + ").pdf");
        extracted.files.push_back({file, *bytes});
    }
    const engine::Session* session = session_of(app.documents, id);
    extracted.source = id;
    // The count is taken now, before the dialog opens, so that an edit made while the user is
    // choosing shows up as a difference later.
    extracted.edit_count = session ? std::optional(session->edit_count) : std::nullopt;
    extracted.pages = pages;
    extracted.delete_pages = delete_pages;
    // Names are checked before the dialog, so nobody picks a folder for files that would then be
    // refused.
    if (!names_are_plain(app.notice, extracted.files)) return;
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Choose a folder for the extracted pages"));
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      on_extract_folder_chosen(std::move(extracted)));
}

}  // namespace

// Both names go through output_base_name, so a typed name that differs only by that cleaning
// doesn't count as custom. With the document "report", an empty field or "report" gives custom =
// false, and "notes" gives custom = true.
ExtractName extract_name(const std::string& typed, const std::string& document_name) {
    const std::string base = output_base_name(typed);
    if (base.empty()) return {document_name, false};
    return {base, base != output_base_name(document_name)};
}

void run_extract_pages(App& app, OpenGenerated open) {
    // Pending text is committed before the pages are read, so the copies include it; if that
    // fails, nothing is extracted.
    if (!commit_pending_text_edit(edit_scope(app)) || !app.documents.active_tab) return;
    const std::size_t source_tab = *app.documents.active_tab;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    // The selection is copied into a list of its own, so it stays fixed while tabs open and pages
    // are deleted.
    std::vector<std::uint64_t> pages(tab->selected_pages.begin(), tab->selected_pages.end());
    if (pages.empty()) pages.push_back(tab->view.current_page);
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::string document_name = session ? extract_base_name(session->file_name) : "";
    const ExtractDialogState& state = app.dialogs.dialog_states.extract;
    const ExtractName name = extract_name(state.extract_base_name, document_name);
    if (state.extract_separate)
        extract_as_separate_files(app, tab->document_id, name, pages, state.extract_delete);
    else
        extract_as_one_document(app, source_tab, name, document_name, pages, state.extract_delete,
                                open);
}

namespace {

// Once every file is written: the pages go, if the document is still as
// it was when they were extracted.
void delete_extracted_pages(App& app, const ExtractedFiles& extracted) {
    const engine::Session* session = session_of(app.documents, extracted.source);
    const std::optional<std::uint64_t> now =
        session ? std::optional(session->edit_count) : std::nullopt;
    const DocumentTab* tab = active_document_tab(app.documents);
    // A count of 7 at extraction and 8 now means an edit came between, and the stored page numbers
    // may point at other pages. The source must also be the active document, because the deletion
    // acts on that one.
    if (now != extracted.edit_count || !tab || tab->document_id != extracted.source) {
        set_status_message(app.notice,
                           "The pages were extracted but not deleted, because the document "
                           "changed while you were choosing a folder.",
                           {});
        return;
    }
    apply_edit(edit_scope(app), engine::edits::DeletePages{extracted.pages});
}

}  // namespace

void write_extracted_files_to_folder(App& app, const ExtractedFiles& extracted,
                                     const std::string& folder) {
    std::function<void(App&)> then;
    // The callback keeps its own copy of the extract, so it doesn't depend on the caller's object
    // while the files are written. Without deletion it stays empty.
    if (extracted.delete_pages)
        then = [extracted](App& into) { delete_extracted_pages(into, extracted); };
    write_files_to_folder(app, extracted.files, folder, std::move(then));
}

}  // namespace ts::ui
