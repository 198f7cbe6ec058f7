/*
 * Turns a path, bytes or a recovery snapshot into a tab, and carries along what should follow,
 * such as a command or a page, until the tab exists. With the worker, a submitted OpenRequest is
 * tracked in app.opening.pending_opens; take_open_results polls these entries and hands an arrived
 * answer to apply_message, which adds the tab, starts a conversion, raises the password prompt or
 * reports the failure. Without it, open_now works on the calling thread. Protected files pass
 * through app.requests.password_request, which holds one prompt at a time, and
 * submit_password_prompt tries them again.
 */
#include "ui/app/opening.hpp"

#include <algorithm>
#include <filesystem>
#include <future>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/convert_input.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/linked_pdf.hpp"
#include "ui/app/new_documents.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/organize/page_insertion.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Decides the route for open_paths and submit_password_prompt. recover_document, and
// open_with_password when it queues behind another prompt, submit a job without asking this.
bool can_use_worker(const App& app) { return app.gui_context && !app.synchronous_work; }

namespace {

// The user sees the notice; the log keeps it in English.
void notice(App& app, std::string_view english, const std::string& name, const std::string& e) {
    // Filled from the English template directly, so the log line does not depend on the language
    // the notice is translated into.
    base::logf(base::LogLevel::info, "tessolan::files", "{}",
               fill_placeholders(english, {{"name", name}, {"e", e}}));
    set_status_message(app.notice, english, {{"name", name}, {"e", e}});
}

// Reads, then converts or opens as a PDF, all before returning. The conversion gets a copy of
// after_command, so the command is still whole when the bytes turn out to be a PDF.
void open_now(App& app, const std::string& path, const std::string& name,
              std::optional<std::string> after_command) {
    auto read = read_local_file(path);
    if (!read) {
        notice(app, "Couldn't read {name}: {e}", name, read.error());
        return;
    }
    app.look.content_shown = true;
    // open_with_password reports no error in three cases: a tab was added, a prompt was made, or
    // the file was queued behind another prompt. The count tells the first case apart: with 2 tabs
    // before and 3 after, the command can run at once.
    const std::size_t tabs_before = app.documents.tabs.size();
    const auto bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    if (const auto converted =
            convert_when_not_pdf(app, name, bytes, converted_end(name, after_command, {}))) {
        if (!*converted) notice(app, "Couldn't open {name}: {e}", name, converted->error());
        return;
    }
    if (auto error = open_with_password(app, name, path, bytes, std::nullopt, true)) {
        notice(app, "Couldn't open {name}: {e}", name, *error);
        return;
    }
    // The path is compared because the prompt in place may belong to another file, whose command
    // must not be overwritten. Stored with the request, the command waits until the password has
    // been accepted.
    if (app.requests.password_request && app.requests.password_request->path == path) {
        app.requests.password_request->after_command = std::move(after_command);
    } else if (!app.opening.pending_opens.empty() &&
               app.opening.pending_opens.back().path == path) {
        // Protected, and queued behind another document's prompt.
        app.opening.pending_opens.back().after_command = std::move(after_command);
    } else if (app.documents.tabs.size() > tabs_before && after_command) {
        invoke_command(app, *after_command);
    }
}

std::string pdf_error_text(const render::PdfOpenError& error) { return error.message(); }

// A crash-recovery snapshot that does not open is named as one.
std::string_view open_failure_text(const std::optional<RecoveryMeta>& recovery) {
    return recovery ? "Couldn't recover {name}: {e}" : "Couldn't open {name}: {e}";
}

// A recovered snapshot, a revision or a signed version that failed to open is
// named as such; a caller with a failure step of its own takes it.
void open_failed(App& app, const PendingOpen& pending, const std::string& e) {
    // The order is the precedence: the caller's own failure step replaces the notices below, and a
    // snapshot's report replaces the general notice. Exactly one of the three runs.
    if (pending.end.failed) return pending.end.failed(app, e);
    if (pending.snapshot) return show_snapshot_open_failure(app, *pending.snapshot, e);
    notice(app, open_failure_text(pending.recovery), pending.name, e);
}

// What follows a new document's tab, in this order.
void after_document_opened(App& app, DocumentId id, const LinkedDestination& destination,
                           std::optional<std::uint64_t> page, std::optional<RecoveryMeta> recovery,
                           const std::optional<std::string>& after_command) {
    // The destination is applied without a document id, while the page is looked up by id and so
    // reaches the right tab even when that tab opened behind another. The command comes last, so
    // it finds the view already placed and the recovery entry recorded.
    if (!std::holds_alternative<std::monostate>(destination))
        apply_linked_pdf_destination(app, destination);
    if (page) {
        for (DocumentTab& tab : app.documents.tabs)
            if (tab.document_id == id) go_to_page(tab.view, *page);
    }
    if (recovery) record_recovery_entry(app.recovery, app.documents.engine, id, *recovery);
    if (after_command) invoke_command(app, *after_command);
}

// Overwrites whatever request is there, so a caller must first make sure that no other document's
// prompt is open. take_open_results does so by holding back answers that would ask, and
// open_with_password by queueing the file instead.
void ask_password(App& app, PasswordRequest request, render::PdfOpenError::Kind kind) {
    if (kind == render::PdfOpenError::Kind::WrongPassword) {
        base::logf(base::LogLevel::info, "tessolan::files", "wrong password for {}", request.name);
        request.message = "Incorrect password. Try again.";
    }
    app.requests.password_request = std::move(request);
}

// Two open workers can answer out of the order the files were named: the
// new (last) tab goes before the tabs of opens named after it, so a restored
// session and a list of named files keep their order.
void place_in_open_order(App& app, std::uint64_t job) {
    // The tab just added must still be the last one, so this runs straight after add_document_tab
    // and before any step that could add, close or move tabs.
    const std::size_t last = app.documents.tabs.size() - 1;
    app.documents.tabs[last].open_job = job;
    // Walks left past tabs with a higher job number. With tabs of jobs 1, 4, 6 and a new job 5,
    // last is 3 and the walk stops at 2; the rotation below then gives 1, 4, 5, 6.
    std::size_t at = last;
    while (at > 0 && app.documents.tabs[at - 1].open_job > job) --at;
    if (at == last) return;
    const auto first = app.documents.tabs.begin() + static_cast<std::ptrdiff_t>(at);
    std::rotate(first, app.documents.tabs.begin() + static_cast<std::ptrdiff_t>(last),
                app.documents.tabs.end());
    // active_tab is an index, so it has to follow the rotation. The new tab went from last to at,
    // and the tabs from at onward moved one to the right; with at = 2, an active index of 2
    // becomes 3 and an active index of 1 stays.
    if (app.documents.active_tab && *app.documents.active_tab == last) {
        app.documents.active_tab = at;
    } else if (app.documents.active_tab && *app.documents.active_tab >= at) {
        app.documents.active_tab = *app.documents.active_tab + 1;
    }
}

// Carries out one answer. It moves fields out of pending, so an entry can be applied only once;
// name refers into pending and is copied wherever it must outlive it.
void apply_message(App& app, PendingOpen& pending, OpenMessage message) {
    const std::string& name = pending.name;
    if (auto* opened = std::get_if<open_message::Opened>(&message.payload)) {
        if (opened->outcome) {
            if (pending.made) {
                // A made document counts as changed from the start. Both values are set before the
                // outcome is moved into add_document_tab.
                opened->outcome->dirty = true;
                ++opened->outcome->edit_count;
            }
            const std::uint64_t size = opened->bytes ? opened->bytes->size() : 0;
            // A command, destination or step still to act on it wants it shown.
            const bool acted_on = pending.after_command || pending.end.opened ||
                                  !std::holds_alternative<std::monostate>(pending.destination);
            // Keeps a late answer from taking the front. If job 5 was shown first,
            // newest_shown_open_job is 5 and job 4 opens behind it, unless a command, destination
            // or step is still to act on job 4. A request with activate clear stays behind in
            // either case.
            const bool activate = pending.activate &&
                                  (pending.job_id > app.opening.newest_shown_open_job || acted_on);
            auto added =
                add_document_tab(app, name, pending.path, size, std::move(*opened->outcome),
                                 activate, pending.stamp, std::move(opened->tab));
            if (!added) {
                open_failed(app, pending, added.error());
                return;
            }
            // The trusted list changed while the file opened: the open's own
            // check would give the old list's verdicts.
            if (auto check = engine::follow_trusted_certificates(app.documents.engine, *added)) {
                const TrustScope scope = trust_scope(app);
                scope.checks.add(*added, std::move(*check), scope.shell);
            }
            // Comes before after_document_opened, whose command may change the tabs; from here on
            // the new document is found by its id, not by its position.
            place_in_open_order(app, pending.job_id);
            if (pending.snapshot)
                for (DocumentTab& tab : app.documents.tabs)
                    if (tab.document_id == *added) tab.snapshot = std::move(pending.snapshot);
            if (activate) app.opening.newest_shown_open_job = pending.job_id;
            after_document_opened(app, *added, pending.destination, pending.page,
                                  std::move(pending.recovery), pending.after_command);
            if (pending.end.opened) pending.end.opened(app);
            return;
        }
        const render::PdfOpenError& error = opened->outcome.error();
        const auto kind = error.kind();
        // The program gave the open up (it is quitting): nothing to tell.
        if (kind == render::PdfOpenError::Kind::Cancelled) return;
        // A made document never asks for a password: such an error is reported as a failed open.
        // For the others, the request takes over the bytes already read, so the next try needs no
        // second read, along with what should follow the open.
        if (!pending.made && (kind == render::PdfOpenError::Kind::PasswordNeeded ||
                              kind == render::PdfOpenError::Kind::WrongPassword)) {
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
            ask_password(app, std::move(request), kind);
            return;
        }
        open_failed(app, pending, pdf_error_text(error));
    } else if (auto* convert = std::get_if<open_message::Convert>(&message.payload)) {
        // The command and the end steps are passed as copies, because pending.end is still needed
        // by open_failed when the conversion is refused right here.
        const auto converted =
            open_file_converting_to_pdf(app, app.documents.engine, name, convert->bytes,
                                        converted_end(name, pending.after_command, pending.end));
        if (!converted) open_failed(app, pending, converted.error());
    } else if (auto* read = std::get_if<open_message::ReadFailed>(&message.payload)) {
        notice(app, "Couldn't read {name}: {e}", name, read->error);
    } else if (auto* linked = std::get_if<open_message::LinkedReadFailed>(&message.payload)) {
        set_status_message(app.notice, "Couldn't follow linked PDF: {reason}",
                           {{"reason", linked->error}});
    } else if (auto* snapshot = std::get_if<open_message::SnapshotReadFailed>(&message.payload)) {
        notice(app, "Couldn't recover {name}: {e}", name, snapshot->error);
    } else if (pending.snapshot || pending.recovery || pending.end.failed) {
        // This branch and the last one take the payload to be a Fault, and std::get throws for
        // anything else. A new kind of message therefore needs its own branch above this one.
        // Faults with a failure step, snapshot or recovery of their own go to open_failed.
        open_failed(app, pending, std::get<open_message::Fault>(message.payload).error);
    } else {
        set_status_message(
            app.notice, "Couldn't open {name}: {reason}",
            {{"name", name}, {"reason", std::get<open_message::Fault>(message.payload).error}});
    }
}

// Lost means that the job ended without ever giving an answer, which is different from a Fault, an
// answer that reports an error.
enum class Arrival { Waiting, Arrived, Lost };

// Moves the answer off the job's channel once it has come.
Arrival take_answer(PendingOpen& entry) {
    // Must come first: get() may be called only once and leaves the future without a state, so
    // waiting on it again would be undefined. An entry held back behind a prompt returns here on
    // later calls with its answer already stored.
    if (entry.answer) return Arrival::Arrived;
    // A wait of zero seconds only polls, so the calling thread is not held up by a job that is
    // still running.
    if (entry.reply.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return Arrival::Waiting;
    try {
        entry.answer = entry.reply.get();
    } catch (const std::future_error&) {
        // get() throws a future_error when the promise was destroyed without a value, as happens
        // when the worker stops with the job unfinished. Other exceptions pass through to the
        // caller.
        return Arrival::Lost;
    }
    return Arrival::Arrived;
}

// A document that opened needs no prompt of its own, so it does not wait
// behind another document's password prompt (as the files named at start
// never did); an answer that would ask again, or run a command, does.
bool passes_prompt(const PendingOpen& entry) {
    // Tests the stored answer, so take_answer must have run before. Conversions and failures do
    // not pass either; they wait until the prompt is gone.
    if (entry.after_command || !entry.answer) return false;
    const auto* opened = std::get_if<open_message::Opened>(&entry.answer->payload);
    return opened && opened->outcome.has_value();
}

}  // namespace

// Builds the end steps of an open that finishes later as a conversion. A failure step given by the
// caller is kept, and the notice is only the default. The name is captured by value because the
// step may run after the caller has returned.
OpenEnd converted_end(const std::string& name, std::optional<std::string> after_command,
                      OpenEnd end) {
    if (!end.failed)
        end.failed = [name](App& app, const std::string& e) {
            notice(app, "Couldn't open {name}: {e}", name, e);
        };
    // Chains rather than replaces: the caller's own step runs first, then the command. The old
    // step is moved into the capture before the new function is assigned over it.
    if (after_command)
        end.opened = [opened = std::move(end.opened),
                      command = std::move(*after_command)](App& app) {
            if (opened) opened(app);
            invoke_command(app, command);
        };
    return end;
}

// Skips tabs without a session and documents without a file, which cannot match a path. If several
// tabs match, the leftmost is returned.
std::optional<std::size_t> tab_showing(const App& app, const std::string& path) {
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(app.documents, i);
        if (session && session->file_path && same_file_path(*session->file_path, path)) return i;
    }
    return std::nullopt;
}

// Looks at submitted opens that have no tab yet, which tab_showing cannot find. Entries without a
// path, such as recovered snapshots, never match.
bool waiting_to_open(const App& app, const std::string& path) {
    for (const PendingOpen& pending : app.opening.pending_opens)
        if (pending.path && same_file_path(*pending.path, path)) return true;
    return false;
}

// "/docs/a.pdf" gives "a.pdf", while "/docs/" has an empty file name and gives the whole path. The
// result goes through utf8_lossy because a file name on disk need not be valid UTF-8.
std::string display_name(const std::string& path) {
    const std::string file_name = std::filesystem::path(path).filename().string();
    return base::utf8_lossy(file_name.empty() ? path : file_name);
}

// Looks for the file among the tabs, then among the waiting opens, and only then starts a new
// open, so asking twice for one file gives one tab. The command runs at once for a file that is
// already shown, and otherwise travels with the open.
void open_paths(App& app, const std::string& path, std::optional<std::string> after_command) {
    if (const auto tab = tab_showing(app, path)) {
        app.documents.active_tab = *tab;
        if (after_command) invoke_command(app, *after_command);
        return;
    }
    if (waiting_to_open(app, path)) return;
    const std::string name = display_name(path);
    if (!can_use_worker(app)) {
        open_now(app, path, name, std::move(after_command));
        return;
    }
    app.look.content_shown = true;
    OpenRequest request;
    request.name = name;
    request.path = path;
    request.source = open_source::LocalFile{path};
    request.after_command = std::move(after_command);
    // Taken before the job is submitted, so it describes the file as it was before the worker
    // reads it.
    request.stamp = read_path_stamp(path);
    // A returned text means the job was not accepted and no answer will come, so it has to be
    // reported here.
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(request)))
        notice(app, "Couldn't open {name}: {e}", name, *refusal);
}

void switch_or_open_path(App& app, const std::string& path) {
    if (const auto tab = tab_showing(app, path)) {
        app.documents.active_tab = *tab;
        return;
    }
    open_paths(app, path);
}

// Loads on the calling thread. No error text does not mean that a tab exists: the file may also be
// waiting at its own prompt or queued behind another one. Callers with something left to do must
// find out which, as open_now does.
std::optional<std::string> open_with_password(App& app, const std::string& name,
                                              const std::optional<std::string>& path,
                                              const cos::SharedBytes& bytes,
                                              const std::optional<std::string>& password,
                                              bool activate, std::optional<FileStamp> stamp) {
    OpenOutcome outcome = load_document_bytes(app.documents.engine, name, path, bytes, password);
    if (outcome) {
        auto added = add_document_tab(app, name, path, bytes ? bytes->size() : 0,
                                      std::move(*outcome), activate, stamp);
        if (!added) return added.error();
        return std::nullopt;
    }
    const render::PdfOpenError& error = outcome.error();
    const auto kind = error.kind();
    if (kind != render::PdfOpenError::Kind::PasswordNeeded &&
        kind != render::PdfOpenError::Kind::WrongPassword)
        return pdf_error_text(error);
    // A stamp handed in by the caller is kept across password tries; the file is looked at only
    // when there is a path and no stamp yet.
    if (!stamp && path) stamp = read_path_stamp(*path);
    // A prompt for the same path may be replaced, since it is the same document asking again.
    // Without a path nothing can be matched, so any open prompt counts as another document's.
    const bool prompt_of_other_document =
        app.requests.password_request && !(path && app.requests.password_request->path == path);
    if (prompt_of_other_document) {
        // The first prompt stays; the worker opens this one again and its
        // prompt follows once the first is answered.
        OpenRequest request;
        request.name = name;
        request.path = path;
        request.source = open_source::Bytes{bytes};
        request.activate = activate;
        request.stamp = stamp;
        return submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                               std::move(request));
    }
    PasswordRequest request;
    request.name = name;
    request.path = path;
    request.bytes = bytes;
    request.activate = activate;
    request.stamp = stamp;
    ask_password(app, std::move(request), kind);
    return std::nullopt;
}

void submit_password_prompt(App& app, std::optional<std::string> password) {
    if (!app.requests.password_request) return;
    // The request is taken out before the retry, so that open_with_password finds no prompt in its
    // way and a request found afterwards is a new one. The reset is needed because an optional
    // that was moved from still holds a value.
    PasswordRequest request = std::move(*app.requests.password_request);
    app.requests.password_request.reset();
    // A prompt raised for inserting pages opens no tab: the password goes to the insertion, and
    // Cancel drops the request.
    if (request.insert) {
        if (password)
            insert_protected_source(area_scope(app), std::move(request), std::move(*password));
        return;
    }
    if (!password) {
        // The snapshot can still be recovered later.
        if (request.recovery) app.recovery.candidates.push_back(std::move(*request.recovery));
        return;
    }
    if (!can_use_worker(app)) {
        const std::size_t tabs_before = app.documents.tabs.size();
        if (auto error = open_with_password(app, request.name, request.path, request.bytes,
                                            password, request.activate, request.stamp)) {
            notice(app, open_failure_text(request.recovery), request.name, *error);
        } else if (app.requests.password_request) {
            // A wrong password: the next try still carries these.
            app.requests.password_request->after_command = std::move(request.after_command);
            app.requests.password_request->recovery = std::move(request.recovery);
            app.requests.password_request->destination = std::move(request.destination);
            app.requests.password_request->page = request.page;
        } else if (app.documents.tabs.size() > tabs_before) {
            after_document_opened(app, app.documents.tabs.back().document_id, request.destination,
                                  request.page, std::move(request.recovery), request.after_command);
        }
        return;
    }
    OpenRequest retry;
    // Copied, not moved, apart from the password: if the job is refused, the request goes back up
    // as the prompt and must still be complete.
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
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(retry))) {
        // The prompt returns with the refusal as its message and without its old password text.
        request.password.clear();
        request.message = *refusal;
        app.requests.password_request = std::move(request);
    }
}

// Goes through the worker without a path, so the document is not tied to a file of its own. The
// name and the key are copied out before meta is moved into the request.
void recover_document(App& app, const RecoveryStore& store, RecoveryMeta meta) {
    const std::string name = meta.name;
    OpenRequest request;
    request.name = name;
    request.source = open_source::RecoverySnapshot{store, meta.key};
    request.recovery = std::move(meta);
    app.look.content_shown = true;
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(request)))
        notice(app, "Couldn't recover {name}: {e}", name, *refusal);
}

// An entry still waiting does not hold up later ones, so documents can open out of order;
// place_in_open_order then sorts their tabs.
void take_open_results(App& app) {
    // The list is taken out first because applying an answer can run commands that submit further
    // opens. Those land in the emptied list, and the loop's references into entries stay valid.
    std::vector<PendingOpen> entries = std::move(app.opening.pending_opens);
    app.opening.pending_opens.clear();
    std::vector<PendingOpen> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Tested again before each entry, since the one just applied may have brought up a dialog.
        // The rest is then kept in order for a later call.
        if (modal_besides_password_prompt(app)) {
            for (; i < entries.size(); ++i) kept.push_back(std::move(entries[i]));
            break;
        }
        PendingOpen& entry = entries[i];
        const Arrival arrival = take_answer(entry);
        if (arrival == Arrival::Waiting ||
            (arrival == Arrival::Arrived && app.requests.password_request &&
             !passes_prompt(entry))) {
            // An entry held back by the prompt keeps the answer that take_answer stored in it, so
            // nothing is lost by waiting.
            kept.push_back(std::move(entry));
            continue;
        }
        if (arrival == Arrival::Lost) {
            if (entry.end.failed) {
                entry.end.failed(app, "the background worker stopped");
            } else {
                notice(app, open_failure_text(entry.recovery), entry.name,
                       "the background worker stopped");
            }
            continue;
        }
        apply_message(app, entry, std::move(*entry.answer));
    }
    // Opens submitted during the loop are newer than the kept ones, so they go behind them and the
    // list stays in submission order.
    for (PendingOpen& later : app.opening.pending_opens) kept.push_back(std::move(later));
    app.opening.pending_opens = std::move(kept);
}

// Takes the request out first, which closes the prompt on Cancel, on success and on other errors;
// only a wrong password puts it back.
void lift_restrictions(App& app, std::optional<std::string> password) {
    std::optional<PermissionsRequest> request =
        std::exchange(app.requests.permissions_request, std::nullopt);
    if (!request || !password) return;
    const auto unlocked =
        engine::unlock_with_password(app.documents.engine, request->document, *password);
    // Wiped as soon as it has been tried, before the result is looked at, so that none of the
    // paths below leaves the typed text behind.
    wipe_text(*password);
    if (unlocked) {
        // invoke_command is given no document, so the waiting command runs only if the unlocked
        // document is still the active tab. Otherwise the notice alone reports the success. The
        // index is checked against the tab count before it is used.
        const bool shown =
            app.documents.active_tab && *app.documents.active_tab < app.documents.tabs.size() &&
            app.documents.tabs[*app.documents.active_tab].document_id == request->document;
        if (request->after_command && shown) {
            invoke_command(app, *request->after_command);
        } else {
            set_notice_text(app.notice, std::string(tr("Restrictions lifted")));
        }
        return;
    }
    if (unlocked.error().kind() == engine::EngineError::Kind::WrongPassword) {
        base::logf(base::LogLevel::info, "tessolan::files", "wrong permissions password for {}",
                   request->name);
        wipe_text(request->password);
        // Translated when drawn.
        request->message = std::string("Incorrect password. Try again.");
        // The same request goes back, so after_command is still there for the next try.
        app.requests.permissions_request = std::move(request);
        return;
    }
    notice(app, "Couldn't unlock {name}: {e}", request->name, unlocked.error().message());
}

void offer_recovery(App& app, RecoveryStore store) {
    load_recovery_candidates(app.recovery, std::move(store));
    // The dialog is requested only if loading found candidates, so a start with nothing to recover
    // shows none.
    if (!app.recovery.candidates.empty()) app.requests.dialog = DialogKind{Dialog::Recovery, 0};
}

// app.recovery.store must hold a store by now. The chosen entries are taken out of the candidates,
// and each becomes an open of its own, so one that is refused does not stop the others.
void recover_chosen_documents(App& app, const std::vector<std::string>& keys) {
    for (RecoveryMeta& meta : take_chosen_candidates(app.recovery, keys))
        recover_document(app, *app.recovery.store, std::move(meta));
}

}  // namespace ts::ui
