/*
 * Starts the two file dialogs that bring pages of other files into the active document. Each first
 * makes sure that a tab is open, then passes a purpose number to pick_files_for_purpose. The
 * insert position does not travel with the dialog but is left on the active tab.
 */
#include "ui/files/insert_pages.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kOpenFirst = "Open a document first";
constexpr auto kInsertFiles = static_cast<std::uint8_t>(FilePickPurpose::InsertFiles);
constexpr auto kReplaceFromFile = static_cast<std::uint8_t>(FilePickPurpose::ReplaceFromFile);

// True means that a tab is active, so the caller may go on and dereference it. On false the notice
// is already shown and no dialog should start.
bool needs_tab(const Documents& documents, NoticeState& notice) {
    if (active_document_tab(documents)) return true;
    set_status_message(notice, kOpenFirst, {});
    return false;
}

}  // namespace

void pick_files_to_insert_at(FileTransfers& transfers, NoticeState& notice,
                             std::weak_ptr<ShellContext> shell, Documents& documents,
                             std::optional<std::uint64_t> position) {
    if (!needs_tab(documents, notice)) return;
    // Written on each call, even with none, so a position left by an earlier cancelled dialog is
    // not used again.
    active_document_tab(documents)->pending_insert_position = position;
    pick_files_for_purpose(transfers, notice, std::move(shell), documents, kInsertFiles, true);
}

void pick_files_to_insert(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, Documents& documents) {
    pick_files_to_insert_at(transfers, notice, std::move(shell), documents, std::nullopt);
}

void pick_replacement_pages(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents) {
    if (!needs_tab(documents, notice)) return;
    // The purpose's filters are the single "PDF" one.
    pick_files_for_purpose(transfers, notice, std::move(shell), documents, kReplaceFromFile, false);
}

}  // namespace ts::ui
