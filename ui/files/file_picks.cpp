/*
 * Clears the busy flag when a dialog's guard lets go, queues picks, and ties a pick to a
 * document's state. binding_for_active_document records document and edit count when the dialog is
 * asked for; binding_passes compares them with the state at its own call. The guard shares
 * ownership of the lists but holds the context weakly, so a late release still finds the flag and
 * skips the repaint if the context is gone.
 */
#include "ui/files/file_picks.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

FileDialogGuard::~FileDialogGuard() { release_file_dialog_guard(*this); }

void release_file_dialog_guard(FileDialogGuard& guard) {
    // Emptying lists_ first is what makes a second release return early; a moved-from guard is
    // empty as well.
    const std::shared_ptr<FileLists> lists = std::exchange(guard.lists_, nullptr);
    if (!lists) return;
    lists->file_dialog_open = false;
    if (const auto context = guard.context_.lock()) context->request_repaint();
}

void queue_file_pick(FileLists& lists, FilePick pick) { lists.file_picks.push(std::move(pick)); }

PickBinding binding_for_active_document(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return {};
    if (const engine::Session* session = session_of(documents, tab->document_id))
        return {PickBinding::Tag::Bound, tab->document_id, session->edit_count};
    return {PickBinding::Tag::BoundWithoutSession, tab->document_id, 0};
}

bool binding_passes(const Documents& documents, const PickBinding& binding) {
    if (binding.tag == PickBinding::Tag::Unbound) return true;
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab || tab->document_id != binding.document) return false;
    const engine::Session* session = session_of(documents, binding.document);
    if (binding.tag == PickBinding::Tag::Bound)
        return session && session->edit_count == binding.edit_counter;
    return !session;
}

}  // namespace ts::ui
