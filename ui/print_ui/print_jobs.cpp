/*
 * Takes the Print dialog's choices to a saved file or a printer in two worker stages, with the
 * interface polling in between. start_printing has a thread make the print-ready PDF from a copy
 * of the session; poll_printing, run each frame, takes the answer and opens a save dialog or
 * starts a job thread. The workers answer through channels and ask for frames through a weak
 * pointer, while the records in PrintScope are changed on the polling side. The progress display
 * is shared with other operations, and `print_progress_active` tells whether printing put up what
 * it shows.
 */
#include "ui/print_ui/print_jobs.hpp"

#include <fmt/format.h>

#include <exception>
#include <limits>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "engine/engine.hpp"
#include "engine/print_preparation.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr const char* kPrintThreadName = "tessolan-print";
constexpr std::string_view kPrintLogTarget = "tessolan::print";
constexpr double kPrintRepaintSeconds = 0.1;
constexpr std::string_view kJobStopped = "the print job stopped unexpectedly";
constexpr std::string_view kPreparingText = "Preparing the pages for printing\u2026";

using PreparedPdf = std::expected<cos::Bytes, engine::EngineError>;

// The weak pointer does not keep the interface alive: once it is gone, the repaint is skipped.
void repaint_from_print_thread(const std::weak_ptr<ShellContext>& shell) {
    if (const std::shared_ptr<ShellContext> context = shell.lock()) context->request_repaint();
}

// What making the print-ready PDF reads of a session, copied so that the
// worker never touches the session the interface goes on changing.
engine::Session print_session_copy(const engine::Session& session) {
    engine::Session copy;
    copy.id = session.id;
    copy.file_name = session.file_name;
    copy.file_bytes = session.file_bytes;
    copy.password = session.password;
    if (session.document) copy.document = cos::copy_document(*session.document);
    // Of the structure, just the inspected pages are carried over. Whatever else the preparation
    // comes to read from a session has to be added to this copy, or the worker sees a default
    // value.
    copy.structure.inspected.pages = session.structure.inspected.pages;
    copy.render_source = session.render_source;
    copy.render_options = session.render_options;
    return copy;
}

void send_print_progress(const js::ChannelSender<PrintJobMessage>& sender,
                         const std::weak_ptr<ShellContext>& shell, std::uint64_t done,
                         std::uint64_t total) {
    // Sent before the repaint is asked for, so that the frame it brings finds the message waiting.
    sender.send(PrintJobMessage{PrintJobMessage::Progress{done, total}});
    repaint_from_print_thread(shell);
}

bool file_dialog_busy(const FileTransfers& transfers) {
    return transfers.file_lists->file_dialog_open.load();
}

// Shows `text` in the progress display unless another operation's
// progress is shown there.
void show_print_progress(PrintJobs& jobs, std::optional<ProgressNotice>& progress, std::string text,
                         float fraction, bool indeterminate) {
    // Progress that is present while the flag is off belongs to another operation. With the
    // display empty, or the flag on, printing may write it.
    if (progress && !jobs.print_progress_active) return;
    ProgressNotice notice;
    notice.message = std::move(text);
    notice.fraction = fraction;
    notice.indeterminate = indeterminate;
    progress = std::move(notice);
    jobs.print_progress_active = true;
}

// Takes in the preparation's answer once it is there and passes the PDF on to the save dialog or
// to a printer job. Until then it returns at once and the preparation waits for the next frame.
void finish_preparation(const PrintScope& scope) {
    if (!scope.jobs.preparing) return;
    std::optional<PreparedPdf> prepared;
    // The deadline is the clock's epoch, already past, so the frame looks into the channel without
    // waiting for the worker.
    const js::ReceiveStatus status =
        scope.jobs.preparing->receiver.receive(std::chrono::steady_clock::time_point{}, prepared);
    if (status == js::ReceiveStatus::TimedOut) return;
    // Moved out before the answer is acted on, which frees the slot for the next print on every
    // path below. The reset is needed because a moved-from optional still counts as filled. The
    // local's thread is joined when this function returns.
    PrintPreparation preparation = std::move(*scope.jobs.preparing);
    scope.jobs.preparing.reset();
    // The answer has two layers: a missing one means the worker ended without sending, while an
    // error inside it is the engine's own refusal, shown with its own text.
    if (!prepared) {
        set_notice_text(scope.edit.notice, std::string(tr(kJobStopped)));
        return;
    }
    if (!*prepared) {
        set_notice_display(scope.edit.notice, prepared->error());
        return;
    }
    if (!preparation.printer) {
        save_print_ready_pdf_as(scope, preparation.document_name,
                                std::make_shared<const cos::Bytes>(std::move(**prepared)));
        return;
    }
    spawn_print_job(scope, *preparation.printer, std::move(**prepared),
                    std::move(preparation.request));
}

// An empty success text is a success with nothing to add, so the notice then ends at the printer's
// name.
void show_outcome(NoticeState& notice, const PrintJobOutcome& outcome) {
    base::logf(base::LogLevel::info, kPrintLogTarget, "print job to {}: {}", outcome.printer,
               outcome.result ? *outcome.result : "failed: " + outcome.result.error());
    if (!outcome.result) {
        set_notice_text(notice, outcome.result.error());
        return;
    }
    if (outcome.result->empty()) {
        set_status_message(notice, "Sent to {printer}", {{"printer", outcome.printer}});
        return;
    }
    set_status_message(notice, "Sent to {printer}: {msg}",
                       {{"printer", outcome.printer}, {"msg", *outcome.result}});
}

}  // namespace

// The dialog, jobs, transfers and progress in the result are references, so the scope must not
// outlive the records it was made from.
PrintScope print_scope(const PrintRecords& records, const AreaScope& scope) {
    return {scope.edit_scope(), records.dialog, records.jobs, scope.transfers,
            scope.progress_notice};
}

bool start_printing(const PrintScope& scope) {
    // Comes first so that text still being typed is part of the session copied below. The tab and
    // session are looked up only afterwards, so no pointer to them is held across the edit.
    if (!commit_pending_text_edit(scope.edit)) return false;
    Documents& documents = scope.edit.documents;
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    if (!session) return false;
    // There is one slot for a preparation, so a second has to wait. Jobs already being sent to a
    // printer do not stand in the way.
    if (scope.jobs.preparing) {
        set_notice(scope.edit.notice, "The last print job is still being prepared.");
        return false;
    }
    std::vector<std::string> labels;
    for (const inspect::SummaryPage& page : session->structure.inspected.pages)
        labels.push_back(page.label);
    // The number of labels doubles as the document's page count. Choices that don't fit together
    // are refused here, before a thread is started.
    auto settings = print_settings_from_dialog(scope.dialog, labels.size(), labels);
    if (!settings) {
        set_notice(scope.edit.notice, settings.error());
        return false;
    }
    if (!scope.dialog.printer) {
        // Saved as a file, the pages leave the document's protection behind.
        if (!check_copy_allowed(documents, scope.edit.notice, tab->document_id)) return false;
        // Asked before the work starts, so the user is told at once and not after the PDF has been
        // made.
        if (file_dialog_busy(scope.transfers)) {
            set_notice(scope.edit.notice, kAnotherDialogOpen);
            return false;
        }
    }
    auto [sender, receiver] = js::make_channel<PreparedPdf>();
    // Name, printer and request are fixed now: changing the dialog while the pages are being
    // prepared does not redirect this print.
    PrintPreparation preparation{
        session->file_name,
        scope.dialog.printer,
        scope.dialog.printer ? print_job_request_from_dialog(scope.dialog, session->file_name)
                             : PrintJobRequest{},
        std::move(receiver),
        {}};
    const std::weak_ptr<ShellContext> shell = scope.edit.shell;
    try {
        // The closure owns the sender, so the channel closes at the latest when the thread's
        // closure is destroyed. It is mutable because the session copy is moved on into the
        // engine.
        preparation.thread =
            std::jthread([sender = std::move(sender), shell, copy = print_session_copy(*session),
                          settings = std::move(*settings)]() mutable {
                base::set_thread_name(kPrintThreadName);
                try {
                    engine::Engine worker;
                    // Read before the session is moved away on the next line. The engine is the
                    // worker's own and holds this one session.
                    const engine::DocumentId id = copy.id;
                    worker.sessions.push_back(std::move(copy));
                    sender.send(engine::prepare_for_printing(worker, id, settings));
                } catch (const std::exception&) {
                    // The closed channel without an answer tells the frame.
                }
                repaint_from_print_thread(shell);
            });
    } catch (const std::system_error& error) {
        // std::jthread throws std::system_error when no thread can be started. The preparation has
        // not been stored yet, so the slot stays empty and printing can be tried again.
        base::logf(base::LogLevel::warn, "tessolan::threads", "printing not started: {}",
                   error.what());
        set_notice(scope.edit.notice, "Couldn't start printing. Please try again.");
        return false;
    }
    scope.jobs.preparing = std::move(preparation);
    show_print_progress(scope.jobs, scope.progress, std::string(tr(kPreparingText)), 0.0f, true);
    return true;
}

std::string print_file_name(std::string_view name) {
    // All ".pdf" endings go first, then all ".PDF" ones, in a single pass: "a.PDF.pdf" becomes
    // "a", but "a.pdf.PDF" becomes "a.pdf". Other spellings such as ".Pdf" stay.
    for (const std::string_view suffix : {std::string_view(".pdf"), std::string_view(".PDF")})
        while (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name) + " (print).pdf";
}

bool save_print_ready_pdf_as(const PrintScope& scope, const std::string& document_name,
                             cos::SharedBytes bytes) {
    if (file_dialog_busy(scope.transfers)) {
        set_notice(scope.edit.notice, kAnotherDialogOpen);
        return false;
    }
    FileDialogOptions options;
    options.filters = {{"PDF", {"pdf"}}};
    options.suggested_name = print_file_name(document_name);
    start_file_dialog(scope.transfers, scope.edit.notice, scope.edit.shell,
                      {FileDialogKind::SaveFile, std::move(options)}, PickBinding{},
                      SavePrintReadyPdf{std::move(bytes)});
    // The flag was clear at the top, so finding it set now means that the dialog asked for here is
    // up.
    return file_dialog_busy(scope.transfers);
}

bool save_print_ready_pdf(const cos::Bytes& bytes, NoticeState& notice, const std::string& path) {
    if (auto written = save_bytes_atomically(path, bytes); !written) {
        set_status_message(notice, "Could not save: {e}", {{"e", written.error().text}});
        return false;
    }
    set_status_message(notice, "Saved the print-ready PDF to {path}", {{"path", path}});
    return true;
}

void spawn_print_job(const PrintScope& scope, std::string printer, cos::Bytes bytes,
                     PrintJobRequest request) {
    auto [sender, receiver] = js::make_channel<PrintJobMessage>();
    PrintJob job{std::nullopt, std::move(receiver), printer, {}};
    const std::weak_ptr<ShellContext> shell = scope.edit.shell;
    try {
        // `submit` is copied into the thread, so replacing it in the jobs record later does not
        // affect a job that is running.
        job.thread = std::jthread([sender = std::move(sender), shell, bytes = std::move(bytes),
                                   request = std::move(request), submit = scope.jobs.submit]() {
            base::set_thread_name(kPrintThreadName);
            try {
                // Holds references to this thread's locals, so `submit` must not keep the callback
                // beyond its own call.
                const PrintProgress progress = [&](std::uint64_t done, std::uint64_t total) {
                    send_print_progress(sender, shell, done, total);
                };
                auto sent = submit(bytes, request, progress);
                // The error becomes text here on the job thread, so the polling side handles plain
                // strings for both outcomes.
                std::expected<std::string, std::string> result =
                    sent ? std::expected<std::string, std::string>(std::move(*sent))
                         : std::unexpected(print::print_error_text(sent.error()));
                // This has to be the job's last message, as poll_print_job stops reading at it and
                // its caller drops the job.
                sender.send(PrintJobMessage{PrintJobMessage::Finished{std::move(result)}});
            } catch (const std::exception&) {
                // Ends without a result: the frame reports the closed channel.
            }
            repaint_from_print_thread(shell);
        });
    } catch (const std::system_error& error) {
        base::logf(base::LogLevel::warn, "tessolan::threads", "printing not started: {}",
                   error.what());
        set_notice(scope.edit.notice, "Couldn't start printing. Please try again.");
        return;
    }
    // Reached only when the thread was started, so each job in the list has one that will answer
    // or close its channel.
    scope.jobs.jobs.push_back(std::move(job));
    print_progress_text(scope.jobs, scope.progress, scope.edit.shell);
}

// Empties the channel without waiting, so of several progress messages only the newest is kept:
// after 1 of 4 and 2 of 4 in one frame, the job stands at 2 of 4 and is still running.
bool poll_print_job(std::vector<PrintJobOutcome>& outcomes, PrintJob& job) {
    while (true) {
        std::optional<PrintJobMessage> message;
        const js::ReceiveStatus status =
            job.receiver.receive(std::chrono::steady_clock::time_point{}, message);
        if (status == js::ReceiveStatus::TimedOut) return true;
        // A finished job returns below at its result, so a closed channel is met here only when
        // the thread ended without one.
        if (status == js::ReceiveStatus::Closed) {
            outcomes.push_back({job.printer, std::unexpected(std::string(kJobStopped))});
            return false;
        }
        if (const auto* progress = std::get_if<PrintJobMessage::Progress>(&message->value)) {
            job.progress = std::pair{progress->done, progress->total};
            continue;
        }
        outcomes.push_back(
            {job.printer, std::get<PrintJobMessage::Finished>(message->value).result});
        return false;
    }
}

void print_progress_text(PrintJobs& jobs, std::optional<ProgressNotice>& progress,
                         const std::shared_ptr<ShellContext>& shell) {
    if (jobs.jobs.empty()) {
        // Leaves the preparing text from start_printing in place until its answer has been taken
        // in.
        if (jobs.preparing) return;
        if (jobs.print_progress_active) {
            jobs.print_progress_active = false;
            progress.reset();
        }
        return;
    }
    const PrintJob& job = jobs.jobs.front();
    if (progress && !jobs.print_progress_active) return;
    // A total of 0 would divide by zero below; such a job gets the text without numbers.
    if (job.progress && job.progress->second > 0) {
        const auto [done, total] = *job.progress;
        // `done` counts the sheets finished, so the one being sent is the next: 2 of 4 reads
        // "sheet 3 of 4" with the bar at 0.5. The minimum holds 4 of 4 at sheet 4, and the test
        // for the largest value keeps the addition from wrapping to 0.
        const std::uint64_t shown =
            std::min(done == std::numeric_limits<std::uint64_t>::max() ? done : done + 1, total);
        show_print_progress(
            jobs, progress,
            fill_placeholders(tr("Sending sheet {s} of {n} to {printer}\u2026"),
                              {{"s", fmt::to_string(shown)},
                               {"n", fmt::to_string(total)},
                               {"printer", job.printer}}),
            static_cast<float>(static_cast<double>(done) / static_cast<double>(total)), false);
    } else {
        show_print_progress(
            jobs, progress,
            fill_placeholders(tr("Sending to {printer}\u2026"), {{"printer", job.printer}}), 0.0f,
            false);
    }
    // Brings the next poll after a tenth of a second even when there is no input. Tests pass no
    // shell.
    if (shell) shell->request_repaint_after(kPrintRepaintSeconds);
}

void poll_printing(const PrintScope& scope) {
    if (poll_printer_search(scope.dialog) && scope.edit.shell)
        scope.edit.shell->request_repaint_after(kPrintRepaintSeconds);
    // Runs before the jobs are polled, so a job started here is shown in the same frame. The
    // display goes straight from preparing to sending without being cleared in between.
    finish_preparation(scope);
    std::vector<PrintJobOutcome> outcomes;
    // Erasing a job joins its thread, which by now has sent its result or closed its channel. The
    // outcomes are gathered apart from the list and acted on once it has settled.
    std::erase_if(scope.jobs.jobs, [&](PrintJob& job) { return !poll_print_job(outcomes, job); });
    print_progress_text(scope.jobs, scope.progress, scope.edit.shell);
    for (const PrintJobOutcome& outcome : outcomes) {
        // One success makes a printer eligible as the default again, and one failure takes it out.
        if (outcome.result)
            scope.dialog.failed_printers.erase(outcome.printer);
        else
            scope.dialog.failed_printers.insert(outcome.printer);
        show_outcome(scope.edit.notice, outcome);
    }
}

}  // namespace ts::ui
