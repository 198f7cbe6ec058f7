#include "ui/document_files/saving.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "engine/deferred_views.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_as_read.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/comments/comment_composer.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/document_files/save_run.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/dialog_kind.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Signatures still being checked count as signed: the save that keeps
// them is the one that cannot lose any.
bool has_signed_field(const engine::Session& session) {
    const auto* signatures = session.signatures.if_ready();
    return !signatures || std::ranges::any_of(*signatures, [](const sign::SignatureInfo& s) {
        return s.is_signed;
    });
}

// A save that stops before writing says so in the log as well, with the
// document's name and the reason the notice gives.
void log_refused_save(const Documents& documents, DocumentId document, std::string_view why) {
    const engine::Session* session = session_of(documents, document);
    base::logf(base::LogLevel::warn, "tessolan::files", "save of {} refused: {}",
               session ? std::string_view(session->file_name) : std::string_view("a closed tab"),
               why);
}

// The comment whose text is being typed in the composer goes in as its OK
// would put it.
bool commit_composed_comment(const AreaScope& scope, DocumentId document) {
    const std::optional<std::size_t> index = tab_of_document(scope.documents, document);
    if (!index) return true;
    DocumentTab& tab = scope.documents.tabs[*index];
    if (!composer_holds_input(tab)) return true;
    scope.documents.active_tab = *index;
    confirm_composer({tool_record<CommentLayerState>(tab), tab.pending_edit, scope.comment_tools,
                      std::nullopt, composer_rotation(tab)});
    return apply_pending_edit(scope.edit_scope(), *index);
}

// The pending edits committed before a save; a refusal is logged.
bool commit_before_saving(const AreaScope& scope, DocumentId document) {
    if (commit_pending_edits(scope.edit_scope(), document) &&
        commit_composed_comment(scope, document))
        return true;
    log_refused_save(scope.documents, document,
                     scope.notice.notice.value_or("the pending edits were kept"));
    return false;
}

// Fill & Sign items become page content as one undoable step before saving.
// The step's signature check is left pending: the save's reload checks
// them once for both, and a save that stops earlier hands it over.
bool flatten_fill_sign_items(Documents& documents, NoticeState& notice, bool flatten,
                             DocumentId document) {
    const engine::Session* session = session_of(documents, document);
    if (!flatten || !session) return true;
    const std::uint64_t before = session->edit_count;
    if (const auto flattened =
            engine::apply_to_document(documents.engine, document, engine::edits::FlattenFillSign{},
                                      engine::SignatureRecheck::Later);
        !flattened) {
        log_refused_save(documents, document, flattened.error().message());
        set_notice_text(notice, flattened.error().message());
        return false;
    }
    const engine::Session* after = session_of(documents, document);
    const auto tab = tab_of_document(documents, document);
    if (after && tab && after->edit_count != before)
        refresh_tab_after_edit(documents.tabs[*tab], session_pages(*after));
    return true;
}

// A rewrite is open to an editable document saved to another file; the
// verdicts then decide.
bool may_rewrite_to(const engine::Session& session, const std::string& path, bool may_rewrite) {
    const bool other_file = !session.file_path || !same_file_path(*session.file_path, path);
    const bool editable = session.document && !session.edit_error;
    return may_rewrite && other_file && editable;
}

// What the save of the document to `path` reads; none (with the notice)
// when it cannot start.
std::optional<engine::PreparedSave> prepare_write(const AreaScope& scope, DocumentId document,
                                                  const std::string& path, bool may_rewrite) {
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) {
        set_status_message(scope.notice, "The document was closed before it could be saved.", {});
        return std::nullopt;
    }
    // Only a save that may rewrite is decided by the verdicts, which an edit
    // committed just now may have left pending: that one reads them here.
    if (may_rewrite_to(*session, path, may_rewrite))
        engine::read_signature_check(session->signatures);
    auto prepared = engine::prepare_save(scope.documents.engine, document,
                                         save_rewrites(*session, path, may_rewrite));
    if (!prepared) {
        log_refused_save(scope.documents, document, prepared.error().message());
        set_status_message(scope.notice, "Couldn't save {name}: {e}",
                           {{"name", session->file_name}, {"e", prepared.error().message()}});
        return std::nullopt;
    }
    return std::move(*prepared);
}

// A save asked for while one of the same document runs starts nothing: one
// to the same file runs its follow-up once the running one has landed, one
// elsewhere is refused. False when none runs.
bool joined_running_save(SaveRuns& saves, NoticeState& notice, DocumentId document,
                         const std::string& path, SaveCompletion& on_saved) {
    RunningSave* running = running_save(saves, document);
    if (!running) return false;
    if (!same_file_path(running->path, path)) {
        set_status_message(notice, "Still saving {name}. Save again in a moment.",
                           {{"name", running->name}});
    } else if (on_saved) {
        running->on_saved.push_back(std::move(on_saved));
    }
    return true;
}

}  // namespace

bool save_rewrites(const engine::Session& session, const std::string& path, bool may_rewrite) {
    return may_rewrite_to(session, path, may_rewrite) && !has_signed_field(session);
}

bool save_tab(SaveRuns& saves, const AreaScope& scope, DocumentId document, const std::string& path,
              bool may_rewrite, SaveCompletion on_saved, bool signed_layout_confirmed) {
    if (joined_running_save(saves, scope.notice, document, path, on_saved)) return false;
    // A save is decided by the signatures' verdicts, which the open's worker
    // may still be reading: the interface neither waits for them nor saves
    // without them.
    if (const engine::Session* opened = session_of(scope.documents, document);
        opened && !engine::opening_views_ready(*opened)) {
        set_status_message(scope.notice,
                           "Still checking the signatures of {name}. Save again in a moment.",
                           {{"name", opened->file_name}});
        return false;
    }
    if (const engine::Session* opened = session_of(scope.documents, document);
        opened && !signed_layout_confirmed && engine::signed_layout_save_note(*opened)) {
        scope.requests.pending_save =
            PendingSave{path, std::move(on_saved), document, may_rewrite, true};
        scope.requests.dialog = DialogKind{Dialog::OverwriteChanged, 1};
        return false;
    }
    if (!commit_before_saving(scope, document)) return false;
    std::optional<engine::PreparedSave> prepared;
    if (flatten_fill_sign_items(scope.documents, scope.notice,
                                scope.user_settings.flatten_fill_sign, document))
        prepared = prepare_write(scope, document, path, may_rewrite);
    if (!prepared) {
        // The check the flatten left, if any, goes to the check thread.
        scope.hand_over_signature_check(document);
        return false;
    }
    // From here the save's landing hands the check over.
    return start_save(saves, scope, document, path, std::move(*prepared), std::move(on_saved));
}

bool save_with_change_check(SaveRuns& saves, const AreaScope& scope, DocumentId document,
                            const std::string& path, bool may_rewrite, SaveCompletion on_saved) {
    // A running save of the document is writing that file: it is no change
    // of someone else's.
    if (joined_running_save(saves, scope.notice, document, path, on_saved)) return false;
    const engine::Session* session = session_of(scope.documents, document);
    if (session && session->file_path && same_file_path(*session->file_path, path) &&
        file_changed_on_disk(scope.file_watcher, document, path)) {
        scope.requests.pending_save = PendingSave{path, std::move(on_saved), document, may_rewrite};
        scope.requests.dialog = DialogKind{Dialog::OverwriteChanged, 0};
        return false;
    }
    return save_tab(saves, scope, document, path, may_rewrite, std::move(on_saved));
}

void save_to_chosen_path(SaveRuns& saves, const AreaScope& scope, DocumentId document,
                         bool may_rewrite, SaveCompletion on_saved) {
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) return;
    FileDialogRequest request{FileDialogKind::SaveFile, {}};
    request.options.filters = {FileFilter{"PDF", {"pdf"}}};
    request.options.suggested_name = suggested_pdf_name(session->file_name);
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      [&saves, document, may_rewrite, on_saved = std::move(on_saved)](
                          const AreaScope& picked, const std::vector<std::string>& paths) {
                          save_as_pick_continuation(saves, picked, paths, document, may_rewrite,
                                                    on_saved);
                      });
}

void save_as_pick_continuation(SaveRuns& saves, const AreaScope& scope,
                               const std::vector<std::string>& paths, DocumentId document,
                               bool may_rewrite, const SaveCompletion& on_saved) {
    if (paths.empty()) return;
    save_with_change_check(saves, scope, document, paths.front(), may_rewrite, on_saved);
}

bool save_tab_command(SaveRuns& saves, const AreaScope& scope, std::size_t tab_index, bool save_as,
                      SaveCompletion on_saved) {
    if (tab_index >= scope.documents.tabs.size()) return false;
    const DocumentId id = scope.documents.tabs[tab_index].document_id;
    if (!commit_before_saving(scope, id)) return false;
    const engine::Session* session = session_of(scope.documents, id);
    if (!session) return false;
    if (save_as || !session->file_path || is_mail_attachment_temp_path(*session->file_path)) {
        save_to_chosen_path(saves, scope, id, save_as, std::move(on_saved));
        return false;
    }
    const std::string path = *session->file_path;
    return save_with_change_check(saves, scope, id, path, false, std::move(on_saved));
}

std::string suggested_pdf_name(std::string file_name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    std::string tail = file_name.size() >= 4 ? file_name.substr(file_name.size() - 4) : "";
    std::ranges::transform(tail, tail.begin(), lower);
    if (tail != ".pdf") file_name += ".pdf";
    return file_name;
}

bool is_mail_attachment_temp_path(std::string_view path) {
    std::string folded(path);
    for (char& c : folded) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    constexpr std::array<std::string_view, 4> kCaches = {
        "/inetcache/content.outlook/",
        "/temporary internet files/content.outlook/",
        "/microsoft.outlookforwindows",
        "/library/containers/com.apple.mail/data/library/mail downloads/",
    };
    return std::ranges::any_of(
        kCaches, [&](std::string_view cache) { return folded.find(cache) != std::string::npos; });
}

std::string path_to_string_lossy(std::string_view path) {
    const std::filesystem::path name = std::filesystem::path(path).filename();
    return base::utf8_lossy(name.empty() ? path : std::string_view(name.native()));
}

}  // namespace ts::ui
