/*
 * Turns the choices of the Extract Pages dialog into a list of files to make and a plan for
 * afterwards, then hands both to start_extract. The source's edit count travels with the plan and
 * later with the extracted files. Page indices stay valid only while the document is unedited, so
 * pages are deleted only if that count still matches. For separate files the deletion is passed
 * along as a callback that runs after the writing.
 */
#include "ui/organize/extract_pages.hpp"

#include <functional>
#include <vector>

#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/result_files.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// One document of all pages, or one file per page.
std::vector<ExtractPart> extract_parts(const ExtractName& name, const std::string& document_name,
                                       const std::vector<std::uint64_t>& pages, bool separate) {
    // A custom name is used as it is, giving "Draft.pdf"; otherwise the document's name gets a
    // suffix, giving "Report (extract).pdf".
    if (!separate)
        return {{name.custom ? fitted_file_name(name.base, ".pdf")
                             : fitted_file_name(document_name, " (extract).pdf"),
                 pages}};
    std::vector<ExtractPart> parts;
    for (const std::uint64_t page : pages) {
        // Page indices are 0-based and names count from 1, so index 4 gives " (page 5).pdf". The
        // number is left out only when a custom name covers a single page.
        parts.push_back(
            {name.custom && pages.size() == 1
                 ? fitted_file_name(name.base, ".pdf")
                 : fitted_file_name(name.base, " (page " + std::to_string(page + 1) + ").pdf"),
             {page}});
    }
    return parts;
}

// Once every file is written: the pages go, if the document is still as
// it was when they were extracted.
void delete_extracted_pages(const AreaScope& scope, const ExtractedFiles& extracted) {
    const engine::Session* session = session_of(scope.documents, extracted.source);
    const std::optional<std::uint64_t> now =
        session ? std::optional(session->edit_count) : std::nullopt;
    const DocumentTab* tab = active_document_tab(scope.documents);
    // A closed source leaves the count empty, which differs from a recorded one. The source must
    // also be the active tab, because DeletePages carries page numbers but no document.
    if (now != extracted.edit_count || !tab || tab->document_id != extracted.source) {
        set_status_message(scope.notice,
                           "The pages were extracted but not deleted, because the document "
                           "changed while you were choosing a folder.",
                           {});
        return;
    }
    apply_edit(scope.edit_scope(), engine::edits::DeletePages{extracted.pages});
}

}  // namespace

// Typing the document's own name counts as not custom, so a single extract still gets the "
// (extract)" suffix. Input with no usable base falls back to the document's name.
ExtractName extract_name(const std::string& typed, const std::string& document_name) {
    const std::string base = output_base_name(typed);
    if (base.empty()) return {document_name, false};
    return {base, base != output_base_name(document_name)};
}

void run_extract_pages(ExtractRuns& runs, const AreaScope& scope, const ExtractDialogState& state) {
    // Must come before the copy and the edit count are taken, so that text still being typed is
    // part of both. If it can't be committed, nothing is extracted.
    if (!commit_pending_text_edit(scope.edit_scope())) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    std::vector<std::uint64_t> pages(tab->selected_pages.begin(), tab->selected_pages.end());
    // With no pages selected, the current page is extracted.
    if (pages.empty()) pages.push_back(tab->view.current_page);
    const engine::DocumentId id = tab->document_id;
    const engine::Session* session = session_of(scope.documents, id);
    const std::string document_name = session ? extract_base_name(session->file_name) : "";
    auto source = engine::extract_source(scope.documents.engine, id);
    if (!source) {
        set_status_message(scope.notice, "Couldn't extract pages: {e}",
                           {{"e", source.error().message()}});
        return;
    }
    const ExtractName name = extract_name(state.extract_base_name, document_name);
    ExtractPlan plan{id, session->edit_count, pages, state.extract_delete, state.extract_separate};
    start_extract(runs, scope, std::move(*source),
                  extract_parts(name, document_name, pages, state.extract_separate),
                  std::move(plan));
}

void write_extracted_files_to_folder(const WriteExtracted& write, const ExtractedFiles& extracted,
                                     const std::string& folder) {
    AfterExtract then;
    // Captures by value, since the caller's object may be gone when the writing ends. Without
    // deletion the callback stays empty.
    if (extracted.delete_pages)
        then = [extracted](const AreaScope& into) { delete_extracted_pages(into, extracted); };
    write(extracted.files, folder, std::move(then));
}

}  // namespace ts::ui
