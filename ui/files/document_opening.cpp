/*
 * Brings files, recovery snapshots and password-protected documents into tabs, on a worker where
 * possible and otherwise within the call. A worker open waits in pending_opens until
 * take_open_results finds its answer and apply_message turns it into a tab, a password prompt, a
 * conversion or a notice. What should follow the open, such as a command, a page or a recovery
 * entry, travels with it through the prompt and its retries. There is a single prompt slot,
 * scope.requests.password_request, so answers that would need it wait until it is free.
 */
#include "ui/files/document_opening.hpp"

#include <algorithm>
#include <filesystem>
#include <future>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/files/convert_input.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/linked_pdf.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/open_worker/signature_checks.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// When this is false, open_paths and submit_password_prompt do the whole open before they return,
// and the frame waits for it.
bool can_use_worker(const AreaScope& scope) { return scope.shell && !scope.synchronous_work; }

namespace {

// The user sees the notice; the log keeps it in English.
void notice(const AreaScope& scope, std::string_view english, const std::string& name,
            const std::string& e) {
    base::logf(base::LogLevel::info, "tessolan::files", "{}",
               fill_placeholders(english, {{"name", name}, {"e", e}}));
    set_status_message(scope.notice, english, {{"name", name}, {"e", e}});
}

// Text returned is the reason the job was not taken. Nothing returned means only that it was
// accepted; whether the document opens is learned later in take_open_results.
std::optional<std::string> submit(const AreaScope& scope, Opening& opening, OpenRequest request) {
    return submit_open_job(opening, scope.documents.engine, scope.shell.get(), std::move(request));
}

// The open without a worker: read, convert if it is no PDF, else open. The command has to end up
// in one place: with the conversion, in the prompt, in the queued open, or run at once.
void open_now(const AreaScope& scope, const std::string& path, const std::string& name,
              std::optional<std::string> after_command) {
    auto read = read_local_file(path);
    if (!read) {
        notice(scope, "Couldn't read {name}: {e}", name, read.error());
        return;
    }
    const OpenScope open = scope.open_scope();
    open.content_shown = true;
    // open_with_password returns no error both for a new tab and for a document that still needs
    // its password. Comparing the tab count tells the two apart.
    const std::size_t tabs_before = scope.documents.tabs.size();
    const auto bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    // An empty result means the bytes are a PDF and the open goes on below. The command is copied
    // into the conversion's end step, so it is still here for that case.
    if (const auto converted =
            convert_when_not_pdf(scope, name, bytes, converted_end(name, after_command, {}))) {
        if (!*converted) notice(scope, "Couldn't open {name}: {e}", name, converted->error());
        return;
    }
    if (auto error = open_with_password(scope, name, path, bytes, std::nullopt, true)) {
        notice(scope, "Couldn't open {name}: {e}", name, *error);
        return;
    }
    Requests& requests = scope.requests;
    // The path is compared because the prompt on show can belong to another document, which must
    // not receive this command.
    if (requests.password_request && requests.password_request->path == path) {
        requests.password_request->after_command = std::move(after_command);
    } else if (!open.opening.pending_opens.empty() &&
               open.opening.pending_opens.back().path == path) {
        // Protected, and queued behind another document's prompt.
        open.opening.pending_opens.back().after_command = std::move(after_command);
    } else if (scope.documents.tabs.size() > tabs_before && after_command) {
        open.run_command(*after_command);
    }
}

std::string pdf_error_text(const render::PdfOpenError& error) { return error.message(); }

// A crash-recovery snapshot that does not open is named as one.
std::string_view open_failure_text(const std::optional<RecoveryMeta>& recovery) {
    return recovery ? "Couldn't recover {name}: {e}" : "Couldn't open {name}: {e}";
}

// A recovered snapshot, a revision or a signed version that failed to open is
// named as such; a caller with a failure step of its own takes it.
void open_failed(const AreaScope& scope, const PendingOpen& pending, const std::string& e) {
    if (pending.end.failed) return pending.end.failed(scope, e);
    if (pending.snapshot) return show_snapshot_open_failure(scope.notice, *pending.snapshot, e);
    notice(scope, open_failure_text(pending.recovery), pending.name, e);
}

// What follows a new document's tab, in this order.
void after_document_opened(const AreaScope& scope, DocumentId id,
                           const LinkedDestination& destination, std::optional<std::uint64_t> page,
                           std::optional<RecoveryMeta> recovery,
                           const std::optional<std::string>& after_command) {
    if (!std::holds_alternative<std::monostate>(destination))
        apply_linked_pdf_destination(scope, destination);
    if (page) {
        // Looked up by id: place_in_open_order may have moved the new tab away from the end.
        for (DocumentTab& tab : scope.documents.tabs)
            if (tab.document_id == id) go_to_page(tab.view, *page);
    }
    const OpenScope open = scope.open_scope();
    if (recovery) record_recovery_entry(open.recovery, scope.documents.engine, id, *recovery);
    // Last, so that the command finds the page and the recovery entry already in place.
    if (after_command) open.run_command(*after_command);
}

// Replaces whatever prompt is there, so callers first make sure that it is not another document's.
// Only a wrong password sets a message; a first prompt keeps the one it came with.
void ask_password(Requests& requests, PasswordRequest request, render::PdfOpenError::Kind kind) {
    if (kind == render::PdfOpenError::Kind::WrongPassword) {
        base::logf(base::LogLevel::info, "tessolan::files", "wrong password for {}", request.name);
        request.message = "Incorrect password. Try again.";
    }
    requests.password_request = std::move(request);
}

// Two open workers can answer out of the order the files were named: the
// new (last) tab goes before the tabs of opens named after it, so a restored
// session and a list of named files keep their order.
void place_in_open_order(Documents& documents, std::uint64_t job) {
    // Needs at least one tab, or the subtraction wraps around; apply_message calls this right
    // after a tab was added.
    const std::size_t last = documents.tabs.size() - 1;
    documents.tabs[last].open_job = job;
    // Walks left past tabs with a higher job number. With jobs 3, 5, 7 and a new 4 at index 3,
    // `at` stops at 1 and the order becomes 3, 4, 5, 7.
    std::size_t at = last;
    while (at > 0 && documents.tabs[at - 1].open_job > job) --at;
    if (at == last) return;
    const auto first = documents.tabs.begin() + static_cast<std::ptrdiff_t>(at);
    // Puts the last tab at `at` and shifts the ones from there right by one, keeping their order.
    std::rotate(first, documents.tabs.begin() + static_cast<std::ptrdiff_t>(last),
                documents.tabs.end());
    // active_tab is an index and has to follow its document. In the example above, 3 becomes 1, 1
    // and 2 go up by one, and 0 stays.
    if (documents.active_tab && *documents.active_tab == last) {
        documents.active_tab = at;
    } else if (documents.active_tab && *documents.active_tab >= at) {
        documents.active_tab = *documents.active_tab + 1;
    }
}

// Finishes one pending open. It may move parts out of `pending`, so the caller drops the entry
// afterwards. `name` refers into it and must stay unmoved until the end.
void apply_message(const AreaScope& scope, PendingOpen& pending, OpenMessage message) {
    const OpenScope open = scope.open_scope();
    const std::string& name = pending.name;
    if (auto* opened = std::get_if<open_message::Opened>(&message.payload)) {
        if (opened->outcome) {
            // A made document starts out as changed, with one edit more than it loaded with.
            if (pending.made) {
                opened->outcome->dirty = true;
                ++opened->outcome->edit_count;
            }
            const std::uint64_t size = opened->bytes ? opened->bytes->size() : 0;
            // A command, destination or step still to act on it wants it shown.
            const bool acted_on = pending.after_command || pending.end.opened ||
                                  !std::holds_alternative<std::monostate>(pending.destination);
            // Keeps a late answer from taking the view: if job 5 is already shown when job 4
            // arrives, 4 gets its tab in the background, unless something is still to act on it.
            // An open with `activate` off stays in the background either way.
            const bool activate = pending.activate &&
                                  (pending.job_id > open.opening.newest_shown_open_job || acted_on);
            auto added = open.add_tab({name, pending.path, size, std::move(*opened->outcome),
                                       activate, pending.stamp, std::move(opened->tab)});
            if (!added) {
                open_failed(scope, pending, added.error());
                return;
            }
            // The trusted list changed while the file opened: the open's own
            // check would give the old list's verdicts.
            if (auto check = engine::follow_trusted_certificates(scope.documents.engine, *added))
                scope.signature_checks.add(*added, std::move(*check),
                                           scope.synchronous_work ? nullptr : scope.shell);
            // Comes after the tab exists and before anything that looks for it. From here on its
            // index is not known, so the steps below go by document id.
            place_in_open_order(scope.documents, pending.job_id);
            if (pending.snapshot)
                for (DocumentTab& tab : scope.documents.tabs)
                    if (tab.document_id == *added) tab.snapshot = std::move(pending.snapshot);
            if (activate) open.opening.newest_shown_open_job = pending.job_id;
            after_document_opened(scope, *added, pending.destination, pending.page,
                                  std::move(pending.recovery), pending.after_command);
            if (pending.end.opened) pending.end.opened(scope);
            return;
        }
        const render::PdfOpenError& error = opened->outcome.error();
        const auto kind = error.kind();
        // The program gave the open up (it is quitting): nothing to tell.
        if (kind == render::PdfOpenError::Kind::Cancelled) return;
        if (!pending.made && (kind == render::PdfOpenError::Kind::PasswordNeeded ||
                              kind == render::PdfOpenError::Kind::WrongPassword)) {
            // This pending open ends here, so the prompt takes over what the next try needs. It
            // keeps the bytes too, which lets the retry go ahead without reading the file again.
            PasswordRequest request;
            request.name = name;
            request.path = std::move(pending.path);
            request.bytes = opened->bytes;
            request.after_command = std::move(pending.after_command);
            request.activate = pending.activate;
            request.stamp = pending.stamp;
            request.recovery = std::move(pending.recovery);
            request.destination = std::move(pending.destination);
            request.page = pending.page;
            ask_password(scope.requests, std::move(request), kind);
            return;
        }
        open_failed(scope, pending, pdf_error_text(error));
    } else if (auto* convert = std::get_if<open_message::Convert>(&message.payload)) {
        // The bytes have to be converted first. The command is folded into the end steps, since
        // this entry will be gone when the conversion finishes.
        const auto converted =
            open_file_converting_to_pdf(scope, scope.documents.engine, name, convert->bytes,
                                        converted_end(name, pending.after_command, pending.end));
        if (!converted) open_failed(scope, pending, converted.error());
    } else if (auto* read = std::get_if<open_message::ReadFailed>(&message.payload)) {
        notice(scope, "Couldn't read {name}: {e}", name, read->error);
    } else if (auto* linked = std::get_if<open_message::LinkedReadFailed>(&message.payload)) {
        set_status_message(scope.notice, "Couldn't follow linked PDF: {reason}",
                           {{"reason", linked->error}});
    } else if (auto* snapshot = std::get_if<open_message::SnapshotReadFailed>(&message.payload)) {
        notice(scope, "Couldn't recover {name}: {e}", name, snapshot->error);
    } else if (pending.snapshot || pending.recovery || pending.end.failed) {
        // std::get throws std::bad_variant_access for any payload other than Fault, so a new kind
        // of message needs a branch of its own above.
        open_failed(scope, pending, std::get<open_message::Fault>(message.payload).error);
    } else {
        set_status_message(
            scope.notice, "Couldn't open {name}: {reason}",
            {{"name", name}, {"reason", std::get<open_message::Fault>(message.payload).error}});
    }
}

// Lost means that the worker's end of the channel went away without leaving an answer.
enum class Arrival { Waiting, Arrived, Lost };

// Moves the answer off the job's channel once it has come.
Arrival take_answer(PendingOpen& entry) {
    // An answer taken in an earlier frame can still be here, held back by a password prompt. The
    // future must not be touched again then, as get() works only once.
    if (entry.answer) return Arrival::Arrived;
    // A wait of zero only looks, so the frame is not held up.
    if (entry.reply.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return Arrival::Waiting;
    try {
        entry.answer = entry.reply.get();
    } catch (const std::future_error&) {
        // A promise destroyed without a value makes its future ready, and get() then throws this
        // error.
        return Arrival::Lost;
    }
    return Arrival::Arrived;
}

// A document that opened needs no prompt of its own, so it does not wait
// behind another document's password prompt (as the files named at start
// never did); an answer that would ask again, or run a command, does.
bool passes_prompt(const PendingOpen& entry) {
    if (entry.after_command || !entry.answer) return false;
    const auto* opened = std::get_if<open_message::Opened>(&entry.answer->payload);
    return opened && opened->outcome.has_value();
}

}  // namespace

// Makes sure that a failure is reported and that the command runs after success. A failure step
// already in `end` is kept; otherwise one is added that holds its own copy of the name, since it
// can run many frames later.
OpenEnd converted_end(const std::string& name, std::optional<std::string> after_command,
                      OpenEnd end) {
    if (!end.failed)
        end.failed = [name](const AreaScope& scope, const std::string& e) {
            notice(scope, "Couldn't open {name}: {e}", name, e);
        };
    // Wraps the existing success step instead of replacing it: that step runs first, then the
    // command.
    if (after_command)
        end.opened = [opened = std::move(end.opened),
                      command = std::move(*after_command)](const AreaScope& scope) {
            if (opened) opened(scope);
            scope.open_scope().run_command(command);
        };
    return end;
}

// Gives the first match. Tabs without a session or a file path are passed over, so a document that
// was never saved to a file is not found here.
std::optional<std::size_t> tab_showing(const Documents& documents, const std::string& path) {
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(documents, i);
        if (session && session->file_path && same_file_path(*session->file_path, path)) return i;
    }
    return std::nullopt;
}

// Opens without a path, such as the snapshots from recover_document, match nothing.
bool waiting_to_open(const Opening& opening, const std::string& path) {
    for (const PendingOpen& pending : opening.pending_opens)
        if (pending.path && same_file_path(*pending.path, path)) return true;
    return false;
}

// For display only, as bytes that are not UTF-8 are altered. A path ending in a separator has no
// file name, so "docs/" is shown whole.
std::string display_name(const std::string& path) {
    const std::string file_name = std::filesystem::path(path).filename().string();
    return base::utf8_lossy(file_name.empty() ? path : file_name);
}

void open_paths(const AreaScope& scope, const std::string& path,
                std::optional<std::string> after_command) {
    const OpenScope open = scope.open_scope();
    // A file already open is not read again: its tab comes to the front and the command runs on it
    // at once.
    if (const auto tab = tab_showing(scope.documents, path)) {
        scope.documents.active_tab = *tab;
        if (after_command) open.run_command(*after_command);
        return;
    }
    // Naming a file again while it is still opening does not start a second open, which would end
    // in two tabs for one file.
    if (waiting_to_open(open.opening, path)) return;
    const std::string name = display_name(path);
    if (!can_use_worker(scope)) {
        open_now(scope, path, name, std::move(after_command));
        return;
    }
    open.content_shown = true;
    OpenRequest request;
    request.name = name;
    request.path = path;
    request.source = open_source::LocalFile{path};
    request.after_command = std::move(after_command);
    // Read before the job is submitted, so the stamp is not newer than the bytes the worker will
    // read.
    request.stamp = read_path_stamp(path);
    // A refused job leaves no answer for take_open_results to find, so it is reported here.
    if (auto refusal = submit(scope, open.opening, std::move(request)))
        notice(scope, "Couldn't open {name}: {e}", name, *refusal);
}

void switch_or_open_path(const AreaScope& scope, const std::string& path) {
    if (const auto tab = tab_showing(scope.documents, path)) {
        scope.documents.active_tab = *tab;
        return;
    }
    open_paths(scope, path);
}

// Opens the bytes within the call. No error can mean a new tab, a prompt now on show or a job
// queued for a later prompt; callers that need to know look at the tab count and the prompt.
std::optional<std::string> open_with_password(const AreaScope& scope, const std::string& name,
                                              const std::optional<std::string>& path,
                                              const cos::SharedBytes& bytes,
                                              const std::optional<std::string>& password,
                                              bool activate, std::optional<FileStamp> stamp) {
    const OpenScope open = scope.open_scope();
    OpenOutcome outcome = load_document_bytes(scope.documents.engine, name, path, bytes, password);
    if (outcome) {
        auto added = open.add_tab(
            {name, path, bytes ? bytes->size() : 0, std::move(*outcome), activate, stamp, {}});
        if (!added) return added.error();
        return std::nullopt;
    }
    const render::PdfOpenError& error = outcome.error();
    const auto kind = error.kind();
    if (kind != render::PdfOpenError::Kind::PasswordNeeded &&
        kind != render::PdfOpenError::Kind::WrongPassword)
        return pdf_error_text(error);
    // The password may be typed much later, so the stamp is fixed now, close to the time the bytes
    // were read.
    if (!stamp && path) stamp = read_path_stamp(*path);
    // A prompt for the same path is this document's own and may be replaced. A document without a
    // path cannot be matched, so any prompt on show counts as another's.
    const bool prompt_of_other_document =
        scope.requests.password_request && !(path && scope.requests.password_request->path == path);
    if (prompt_of_other_document) {
        // The first prompt stays; the worker opens this one again and its
        // prompt follows once the first is answered.
        OpenRequest request;
        request.name = name;
        request.path = path;
        request.source = open_source::Bytes{bytes};
        request.activate = activate;
        request.stamp = stamp;
        return submit(scope, open.opening, std::move(request));
    }
    PasswordRequest request;
    request.name = name;
    request.path = path;
    request.bytes = bytes;
    request.activate = activate;
    request.stamp = stamp;
    ask_password(scope.requests, std::move(request), kind);
    return std::nullopt;
}

// Handles the answer to the prompt on show; no password means that it was dismissed. Without a
// prompt the call does nothing.
void submit_password_prompt(const AreaScope& scope, std::optional<std::string> password) {
    Requests& requests = scope.requests;
    if (!requests.password_request) return;
    PasswordRequest request = std::move(*requests.password_request);
    // Emptied before the retry, so that a prompt found afterwards is a new one. Left in place, it
    // would also make a document without a path queue behind its own old prompt.
    requests.password_request.reset();
    const OpenScope open = scope.open_scope();
    // This prompt was for pages to insert, not for a tab, so it leaves the open path here.
    // Dismissing it drops the insertion.
    if (request.insert) {
        if (password) open.insert_protected_source(std::move(request), std::move(*password));
        return;
    }
    if (!password) {
        // The snapshot can still be recovered later.
        if (request.recovery) open.recovery.candidates.push_back(std::move(*request.recovery));
        return;
    }
    if (!can_use_worker(scope)) {
        // As in open_now, the tab count tells an opened document from one that is asking again.
        const std::size_t tabs_before = scope.documents.tabs.size();
        if (auto error = open_with_password(scope, request.name, request.path, request.bytes,
                                            password, request.activate, request.stamp)) {
            notice(scope, open_failure_text(request.recovery), request.name, *error);
        } else if (requests.password_request) {
            // A wrong password: the next try still carries these.
            requests.password_request->after_command = std::move(request.after_command);
            requests.password_request->recovery = std::move(request.recovery);
            requests.password_request->destination = std::move(request.destination);
            requests.password_request->page = request.page;
        } else if (scope.documents.tabs.size() > tabs_before) {
            // Tabs opened within the call do not go through place_in_open_order, so the new one is
            // still the last.
            after_document_opened(scope, scope.documents.tabs.back().document_id,
                                  request.destination, request.page, std::move(request.recovery),
                                  request.after_command);
        }
        return;
    }
    // Filled by copying, not moving, because `request` goes back on show if the job is refused.
    // The document's bytes are shared, not duplicated.
    OpenRequest retry;
    retry.name = request.name;
    retry.path = request.path;
    retry.password = std::move(password);
    retry.source = open_source::Bytes{request.bytes};
    retry.after_command = request.after_command;
    retry.activate = request.activate;
    retry.stamp = request.stamp;
    retry.recovery = request.recovery;
    retry.destination = request.destination;
    retry.page = request.page;
    if (auto refusal = submit(scope, open.opening, std::move(retry))) {
        // The prompt returns with the refusal as its message and an empty password field, so the
        // user can try again without losing the command or the recovery entry.
        request.password.clear();
        request.message = *refusal;
        requests.password_request = std::move(request);
    }
}

void recover_document(const AreaScope& scope, const RecoveryStore& store, RecoveryMeta meta) {
    // Copied first: `meta` is moved into the request below, and a refusal still needs the name.
    const std::string name = meta.name;
    OpenRequest request;
    request.name = name;
    // The key has to be read before the next statement moves `meta` away.
    request.source = open_source::RecoverySnapshot{store, meta.key};
    request.recovery = std::move(meta);
    const OpenScope open = scope.open_scope();
    open.content_shown = true;
    if (auto refusal = submit(scope, open.opening, std::move(request)))
        notice(scope, "Couldn't recover {name}: {e}", name, *refusal);
}

// Goes through the waiting opens once, in the order they were queued, and finishes those that can
// be finished now. The others stay queued in the same order.
void take_open_results(const AreaScope& scope) {
    const OpenScope open = scope.open_scope();
    // The queue is emptied before the loop because finishing an open can run a command that opens
    // more files. Those are added to pending_opens, which must not be the list being walked.
    std::vector<PendingOpen> entries = std::move(open.opening.pending_opens);
    open.opening.pending_opens.clear();
    std::vector<PendingOpen> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Asked again before each entry, since finishing the one before can change it. Once
        // answers are held, this entry and all after it are kept unread.
        if (open.answers_held()) {
            for (; i < entries.size(); ++i) kept.push_back(std::move(entries[i]));
            break;
        }
        PendingOpen& entry = entries[i];
        const Arrival arrival = take_answer(entry);
        // While a prompt is up, an arrived answer that would need the prompt itself is kept for a
        // later frame; take_answer has already stored it in the entry. Lost opens are reported
        // regardless, as they ask nothing.
        if (arrival == Arrival::Waiting ||
            (arrival == Arrival::Arrived && scope.requests.password_request &&
             !passes_prompt(entry))) {
            kept.push_back(std::move(entry));
            continue;
        }
        if (arrival == Arrival::Lost) {
            if (entry.end.failed) {
                entry.end.failed(scope, "the background worker stopped");
            } else {
                notice(scope, open_failure_text(entry.recovery), entry.name,
                       "the background worker stopped");
            }
            continue;
        }
        apply_message(scope, entry, std::move(*entry.answer));
    }
    // Opens added during the loop go behind the ones kept. If A finishes and its command opens C
    // while B is still waiting, the queue becomes B, C.
    for (PendingOpen& later : open.opening.pending_opens) kept.push_back(std::move(later));
    open.opening.pending_opens = std::move(kept);
}

void offer_recovery(const AreaScope& scope, RecoveryStore store) {
    RecoveryState& recovery = scope.open_scope().recovery;
    load_recovery_candidates(recovery, std::move(store));
    // Without candidates no dialog is set, and one already requested is left alone.
    if (!recovery.candidates.empty()) scope.requests.dialog = DialogKind{Dialog::Recovery, 0};
}

void recover_chosen_documents(const AreaScope& scope, const std::vector<std::string>& keys) {
    RecoveryState& recovery = scope.open_scope().recovery;
    // Needs recovery.store to be set, as it is dereferenced for each document. The chosen
    // candidates leave the list here; dismissing a document's password prompt puts its candidate
    // back.
    for (RecoveryMeta& meta : take_chosen_candidates(recovery, keys))
        recover_document(scope, *recovery.store, std::move(meta));
}

}  // namespace ts::ui
