/*
 * Runs a prepared edit or history step on a worker thread and lets the interface thread learn when
 * it has ended. A start function fills a RunningEdit and moves the prepared work into an EditWork
 * held by shared pointer, so the worker and the record both keep it alive. The worker sets done
 * under the mutex; waiting and reaping read it under the same mutex before they join. Cancelling
 * sets a flag and parks the record in a list that has to be reaped later.
 */
#include "ui/editing/running_edit.hpp"

#include <algorithm>
#include <system_error>

#include "base/thread_name.hpp"
#include "engine/history_label.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

void run_work(EditWork& work, const std::function<void()>& repaint) {
    if (work.step) {
        engine::run_prepared_step(*work.step);
    } else {
        engine::run_prepared_edit(*work.prepared, &work.cancel);
    }
    {
        // Set under the mutex, so a waiter cannot find it false and then miss the notify before it
        // sleeps. Whoever reads true under the lock also sees everything the run wrote.
        const std::lock_guard lock(work.mutex);
        work.done = true;
    }
    work.finished.notify_all();
    if (repaint) repaint();
}

bool has_ended(EditWork& work) {
    const std::lock_guard lock(work.mutex);
    return work.done;
}

void start_worker(RunningEdit& running, std::function<void()> repaint) {
    running.started = std::chrono::steady_clock::now();
    try {
        // The lambda owns its share of the work and refers to nothing in running, because that
        // record is moved about by its owners while the thread runs.
        running.thread = std::jthread([work = running.work, repaint = std::move(repaint)] {
            base::set_thread_name("tessolan-edit");
            run_work(*work, repaint);
        });
    } catch (const std::system_error&) {
        // No thread could be started. By now repaint has been moved into the lambda, so an empty
        // one goes in; the caller finds done already set.
        run_work(*running.work, {});
    }
}

}  // namespace

RunningEdit start_running_edit(engine::DocumentId document, engine::DocumentEdit edit,
                               engine::PreparedEdit prepared, std::function<void()> repaint) {
    RunningEdit running;
    running.document = document;
    // The label has to be made before the next line moves edit away.
    running.label = engine::history_label(edit);
    running.edit = std::move(edit);
    running.work = std::make_shared<EditWork>(std::move(prepared));
    start_worker(running, std::move(repaint));
    return running;
}

RunningEdit start_running_step(engine::PreparedStep prepared, std::function<void()> repaint) {
    RunningEdit running;
    // The id and label are copied out first, since prepared is moved into the work below.
    running.document = prepared.id;
    running.label = prepared.label;
    running.work = std::make_shared<EditWork>(std::move(prepared));
    start_worker(running, std::move(repaint));
    return running;
}

bool wait_for_edit(RunningEdit& running, std::optional<std::chrono::milliseconds> limit) {
    EditWork& work = *running.work;
    std::unique_lock lock(work.mutex);
    if (!limit) {
        work.finished.wait(lock, [&] { return work.done; });
    } else if (!work.finished.wait_for(lock, *limit, [&] { return work.done; })) {
        // Timed out: the worker goes on unjoined, and the call can be repeated later.
        return false;
    }
    // The worker may still be inside repaint after done is set, so the join can take a moment and
    // is made without the lock. After a run on the calling thread, or a second wait, there is
    // nothing to join.
    lock.unlock();
    if (running.thread.joinable()) running.thread.join();
    return true;
}

bool edit_of_document_pending(const std::optional<RunningEdit>& running,
                              engine::DocumentId document) {
    if (!running) return false;
    // A waiting step without a queued_edit holds no id and so matches no document.
    return running->document == document ||
           std::ranges::any_of(running->waiting, [document](const WaitingStep& waiting) {
               return waiting.queued_edit == document;
           });
}

void cancel_running_edit(std::vector<RunningEdit>& cancelled, RunningEdit running) {
    // Relaxed order is enough, as the flag publishes no other data. The callbacks are dropped
    // here, while the thread may run on.
    running.work->cancel.store(true, std::memory_order_relaxed);
    running.landed = {};
    running.waiting.clear();
    cancelled.push_back(std::move(running));
}

void reap_cancelled_edits(std::vector<RunningEdit>& cancelled) {
    std::erase_if(cancelled, [](RunningEdit& running) {
        // Edits still running stay in the list for a later call, so this does not block on a long
        // one.
        if (!has_ended(*running.work)) return false;
        if (running.thread.joinable()) running.thread.join();
        return true;
    });
}

std::optional<ProgressNotice> named_work_notice(std::string_view english, const std::string& name,
                                                std::chrono::steady_clock::time_point started,
                                                std::chrono::steady_clock::time_point now) {
    if (now - started < kEditProgressDelay) return std::nullopt;
    ProgressNotice notice;
    notice.message = fill_placeholders(tr(english), {{"name", name}});
    notice.indeterminate = true;
    return notice;
}

std::optional<ProgressNotice> running_edit_notice(const RunningEdit& running,
                                                  std::chrono::steady_clock::time_point now) {
    if (now - running.started < kEditProgressDelay) return std::nullopt;
    ProgressNotice notice;
    const std::string label = tr_step_label(running.label);
    if (const std::optional<engine::PreparedStep>& step = running.work->step) {
        notice.message = fill_placeholders(
            step->undo ? tr("Undoing {label}…") : tr("Redoing {label}…"), {{"label", label}});
    } else {
        notice.message = fill_placeholders(tr("{label}…"), {{"label", label}});
        notice.cancellable = true;
    }
    // Edits report no progress as they run.
    notice.indeterminate = true;
    return notice;
}

}  // namespace ts::ui
