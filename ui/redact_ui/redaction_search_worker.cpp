/*
 * Runs the redaction search on its own thread and brings the result back to the dialog state.
 * start_redaction_search builds the job, keeps the shared progress and cancel handles in
 * state.search and moves the rest to the worker. The findings come back once through a channel,
 * which poll_redaction_search reads before clearing the state. In between, redaction_search_notice
 * turns the counter into a progress fraction.
 */
#include "ui/redact_ui/redaction_search_worker.hpp"

#include <chrono>
#include <system_error>

#include "base/thread_name.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

bool start_redaction_search(RedactDialogs& state, engine::DocumentId document,
                            const engine::Session& session, std::vector<PageInfo> pages,
                            RedactSearchQuery query, const RedactPrefs& props,
                            std::string_view author, const std::shared_ptr<ShellContext>& shell) {
    // The earlier run is dropped first, so a failed start leaves no search at all.
    state.search.reset();
    auto [sender, receiver] = js::make_channel<RedactSearchFindings>();
    auto running = std::make_unique<RunningRedactSearch>(std::move(receiver));
    RedactSearchJob job;
    job.document = session.render_source;
    job.options = session.render_options;
    job.pages = std::move(pages);
    job.query = std::move(query);
    if (shell) job.repaint = repaint_from_worker(shell->weak_from_this());
    running->document = document;
    running->props = props;
    running->author = std::string(author);
    running->page_count = job.pages.size();
    // Copied before the job moves into the thread; the pointers are shared, so both sides see the
    // same counter and flag.
    running->progress = job.progress;
    running->cancel = job.cancel;
    try {
        running->thread =
            std::jthread([job = std::move(job), sender = std::move(sender)]() mutable {
                base::set_thread_name("tessolan-redact-search");
                // A throw ends the run unanswered: the poll then counts every
                // page as unsearched.
                try {
                    RedactSearchFindings findings = find_redaction_marks(job);
                    // Lets go of the job's hold on the document bytes before the receiver can see
                    // the result.
                    job.document.reset();
                    sender.send(std::move(findings));
                } catch (...) {
                }
            });
    } catch (const std::system_error&) {
        // The thread couldn't be created. The state was not filled yet, so it stays without a
        // search.
        return false;
    }
    state.search = std::move(running);
    return true;
}

std::optional<FinishedRedactSearch> poll_redaction_search(RedactDialogs& state, bool wait) {
    if (!state.search) return std::nullopt;
    RunningRedactSearch& running = *state.search;
    std::optional<RedactSearchFindings> findings;
    // No deadline waits until the worker answers or ends; a deadline of now only looks and
    // returns.
    const auto deadline = wait ? std::nullopt : std::optional(std::chrono::steady_clock::now());
    const js::ReceiveStatus status = running.receiver.receive(deadline, findings);
    if (status == js::ReceiveStatus::TimedOut) return std::nullopt;
    // The sender went away without a result, so an empty one is made with all pages unsearched.
    if (status == js::ReceiveStatus::Closed) {
        findings.emplace();
        findings->unsearched_pages = running.page_count;
    }
    // Everything is moved out before the reset below, which destroys the object that running
    // refers to.
    FinishedRedactSearch finished{running.document, std::move(running.props),
                                  std::move(running.author), std::move(*findings)};
    state.search.reset();
    return finished;
}

std::optional<ProgressNotice> redaction_search_notice(const RedactDialogs& state) {
    if (!state.search) return std::nullopt;
    const RunningRedactSearch& running = *state.search;
    // Zero pages would divide by zero, so they show as 0; 3 of 12 pages give 0.25.
    const float fraction = running.page_count == 0 ? 0.0f
                                                   : static_cast<float>(running.progress->load()) /
                                                         static_cast<float>(running.page_count);
    return ProgressNotice{std::string(tr("Searching for text to redact…")), fraction, false};
}

}  // namespace ts::ui
