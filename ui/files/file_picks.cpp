#include "ui/files/file_picks.hpp"

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/run_guarded.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

FileDialogGuard::~FileDialogGuard() { release_file_dialog_guard(*this); }

void release_file_dialog_guard(FileDialogGuard& guard) {
    const std::shared_ptr<FileLists> lists = std::exchange(guard.lists_, nullptr);
    if (!lists) return;
    lists->file_dialog_open = false;
    if (const auto context = guard.context_.lock()) context->request_repaint();
}

void queue_file_pick(FileLists& lists, FilePick pick) { lists.file_picks.push(std::move(pick)); }

PickBinding binding_for_active_document(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return {};
    if (const engine::Session* session = session_of(app, tab->document_id))
        return {PickBinding::Tag::Bound, tab->document_id, session->edit_count};
    return {PickBinding::Tag::BoundWithoutSession, tab->document_id, 0};
}

bool binding_passes(const App& app, const PickBinding& binding) {
    if (binding.tag == PickBinding::Tag::Unbound) return true;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || tab->document_id != binding.document) return false;
    const engine::Session* session = session_of(app, binding.document);
    if (binding.tag == PickBinding::Tag::Bound)
        return session && session->edit_count == binding.edit_counter;
    return !session;
}

void run_file_picks(App& app) {
    // Taken before any continuation runs, so one may open the next dialog.
    for (FilePick& pick : app.transfers.file_lists->file_picks.take()) {
        app.transfers.file_lists->file_dialog_open = false;
        if (app.gui_context) app.gui_context->request_repaint();
        if (pick.paths.empty()) continue;
        if (!binding_passes(app, pick.binding)) {
            set_status_message(app.notice, kDocumentChangedNotice, {});
            continue;
        }
        if (pick.then) run_guarded(app, [&] { pick.then(app, pick.paths); });
    }
}

}  // namespace ts::ui
