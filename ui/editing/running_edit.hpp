#pragma once
// An edit that runs on a worker thread while the window keeps drawing: the
// engine prepares it here, runs it on its own copy of the document there,
// and the interface thread finishes it when it is done. After a short wait
// its label shows with a Cancel button; a cancelled edit leaves the
// document as it was. One edit runs at a time: the next one asked for waits
// behind it, and starts from what it leaves.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/edit_history.hpp"
#include "forms/field_model.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

// Shown once an edit has run this long.
inline constexpr std::chrono::milliseconds kEditProgressDelay{300};
// How long apply_edit waits for an edit before it lets the frame go on.
inline constexpr std::chrono::milliseconds kEditFrameWait{30};

// Shared between the interface thread and the worker: an edit, or an undo
// or redo, which runs the same way but cannot be cancelled.
struct EditWork {
    explicit EditWork(engine::PreparedEdit p) : prepared(std::move(p)) {}
    explicit EditWork(engine::PreparedStep s) : step(std::move(s)) {}
    std::optional<engine::PreparedEdit> prepared;
    std::optional<engine::PreparedStep> step;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    OptimizationCancel cancel_button;  // what the progress box's Cancel sets
};

// What the steps after an edit compare with: the session before it.
struct EditBefore {
    std::shared_ptr<const std::vector<forms::FormField>> fields;
    std::uint64_t page_count = 0;
    bool xfa_layout = false;
};

// What waits for the running edit: a step, or an edit, undo or redo asked
// for while it ran (`queued_edit` names its document), which starts then.
struct WaitingStep {
    EditStep run;
    std::optional<engine::DocumentId> queued_edit;
};

struct RunningEdit {
    engine::DocumentId document = 0;
    EditBefore before;
    std::optional<engine::DocumentEdit> edit;  // for the steps after it
    engine::HistoryLabel label;
    std::chrono::steady_clock::time_point started;
    std::shared_ptr<EditWork> work;
    // What waits for the edit: `landed` once it has been applied, `waiting`
    // in order once it has ended, applied or refused (a cancel drops both).
    EditStep landed;
    std::vector<WaitingStep> waiting;
    std::jthread thread;
};

// Starts the worker; when no thread can be started the edit runs on the
// calling thread and has ended on return. repaint is called from the worker
// when the edit has ended.
RunningEdit start_running_edit(engine::DocumentId document, engine::DocumentEdit edit,
                               engine::PreparedEdit prepared, std::function<void()> repaint);

// The same for an undo or redo.
RunningEdit start_running_step(engine::PreparedStep prepared, std::function<void()> repaint);

// Waits for the edit to end, at most `limit` (none: until it has); true
// when it has ended.
bool wait_for_edit(RunningEdit& running, std::optional<std::chrono::milliseconds> limit);

// Whether the running edit, or one queued behind it, is of `document`:
// work that must see the document as its edits leave it waits until not.
bool edit_of_document_pending(const std::optional<RunningEdit>& running,
                              engine::DocumentId document);

// Lets the worker go on alone: its outcome is dropped, the document stays
// as it was, and the thread is joined once the edit has ended.
void cancel_running_edit(std::vector<RunningEdit>& cancelled, RunningEdit running);

// Joins the workers of cancelled edits that have ended.
void reap_cancelled_edits(std::vector<RunningEdit>& cancelled);

// The box of work on a document that reports no progress (a save, a
// reload), once it has run past the edit's delay: `english` with its {name}.
std::optional<ProgressNotice> named_work_notice(std::string_view english, const std::string& name,
                                                std::chrono::steady_clock::time_point started,
                                                std::chrono::steady_clock::time_point now);

// The progress box's contents for an edit that has run past the delay.
std::optional<ProgressNotice> running_edit_notice(const RunningEdit& running,
                                                  std::chrono::steady_clock::time_point now);

}  // namespace ts::ui
