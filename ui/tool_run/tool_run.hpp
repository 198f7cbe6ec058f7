#pragma once
// A tool's job on one of the program's worker threads: the job reports its
// progress into a record it shares with the interface, which copies the
// progress and takes the outcome each frame. The Cancel of the progress
// notice, dropping the run and the program's exit all make the job's next
// report answer "stop"; dropping the run then waits for the job to end.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

// Progress counted in steps (pages, files, parts) done of how many.
struct ToolRunCount {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

template <typename Progress, typename Outcome>
struct ToolRunShared {
    // Its mutex guards the progress, the result and the end as well; the
    // progress notice's Cancel sets its flag.
    OptimizationCancel control;
    Progress progress{};
    std::optional<Outcome> result;
    bool stop_requested = false;    // the run was dropped
    bool over = true;               // no job, or the job and what it captured are gone
    std::condition_variable ended;  // told once the result is stored, and once over
};

// Waits until the job has ended: its result is stored and what it captured
// is released.
template <typename Progress, typename Outcome>
void wait_until_over(ToolRunShared<Progress, Outcome>& shared) {
    std::unique_lock lock(shared.control.mutex);
    shared.ended.wait(lock, [&] { return shared.over; });
}

// Move-only; dropping it (or assigning over it) asks the job to stop and
// waits for it to end, so nothing the job uses outlives the run's owner.
template <typename Progress, typename Outcome>
struct ToolRun {
    std::shared_ptr<ToolRunShared<Progress, Outcome>> shared;

    ToolRun() = default;
    explicit ToolRun(std::shared_ptr<ToolRunShared<Progress, Outcome>> started)
        : shared(std::move(started)) {}
    ToolRun(ToolRun&&) noexcept = default;
    ToolRun& operator=(ToolRun&& other) noexcept {
        if (this != &other) {
            stop_and_wait();
            shared = std::move(other.shared);
        }
        return *this;
    }
    ~ToolRun() { stop_and_wait(); }

  private:
    void stop_and_wait() {
        if (!shared) return;
        {
            const std::lock_guard lock(shared->control.mutex);
            shared->stop_requested = true;
        }
        wait_until_over(*shared);
    }
};

// What the job reports through: stores the progress; false once Cancel was
// pressed, the run was dropped or the program is stopping.
template <typename Progress, typename Outcome>
class ToolRunReporter {
  public:
    explicit ToolRunReporter(std::shared_ptr<ToolRunShared<Progress, Outcome>> shared)
        : shared_(std::move(shared)) {}

    bool operator()(const Progress& progress) const {
        {
            const std::lock_guard lock(shared_->control.mutex);
            shared_->progress = progress;
            if (shared_->control.cancel_requested || shared_->stop_requested) return false;
        }
        return !renderpool::worker_threads_stopping();
    }

  private:
    std::shared_ptr<ToolRunShared<Progress, Outcome>> shared_;
};

// The text of the exception being handled, or "unknown error". A thread the
// system refused inside the job (EAGAIN) reads as base::thread_refused_text.
std::string current_exception_text();

// Starts `body(reporter)` (returning an Outcome) on a worker thread named
// `thread_name`. An exception out of the body becomes `failure(its text)`;
// a job that gets no thread (all the program's worker threads are busy, or
// the system refused one) leaves `failure(why, and to try again)` as the
// result at once, logged, so no run stays pending. `wake` is called on the
// worker once the result is stored.
template <typename Progress, typename Outcome, typename Body, typename Failure>
ToolRun<Progress, Outcome> start_tool_run(std::string thread_name, Body body, Failure failure,
                                          std::function<void()> wake) {
    using Shared = ToolRunShared<Progress, Outcome>;
    auto shared = std::make_shared<Shared>();
    shared->over = false;
    auto run_job = [shared, body = std::make_unique<Body>(std::move(body)), failure,
                    wake = std::move(wake)]() mutable {
        std::optional<Outcome> outcome;
        try {
            outcome.emplace((*body)(ToolRunReporter<Progress, Outcome>(shared)));
        } catch (...) {
            outcome.emplace(failure(current_exception_text()));
        }
        // What the job captured goes before the run learns that it is over.
        body.reset();
        {
            const std::lock_guard lock(shared->control.mutex);
            shared->result = std::move(outcome);
        }
        shared->ended.notify_all();
        if (wake) wake();
        wake = nullptr;
        {
            const std::lock_guard lock(shared->control.mutex);
            shared->over = true;
        }
        shared->ended.notify_all();
    };
    // Shared, as the worker's function must be copyable and the body may not be.
    auto job = std::make_shared<decltype(run_job)>(std::move(run_job));
    auto started = renderpool::start_worker_thread(thread_name, [job] { (*job)(); });
    if (!started) {
        base::logf(base::LogLevel::warn, "tessolan::threads", "{} not started: {}", thread_name,
                   started.error());
        const std::lock_guard lock(shared->control.mutex);
        shared->result.emplace(failure(started.error()));
        shared->over = true;
    }
    return ToolRun<Progress, Outcome>(std::move(shared));
}

template <typename Progress, typename Outcome>
struct ToolRunState {
    Progress progress{};
    bool cancelling = false;
    std::optional<Outcome> result;  // taken out of the run
};

// Copies the progress and the Cancel flag and takes the result.
template <typename Progress, typename Outcome>
ToolRunState<Progress, Outcome> take_tool_run_state(ToolRun<Progress, Outcome>& run) {
    ToolRunState<Progress, Outcome> state;
    {
        const std::lock_guard lock(run.shared->control.mutex);
        state.progress = run.shared->progress;
        state.cancelling = run.shared->control.cancel_requested;
        state.result = std::exchange(run.shared->result, std::nullopt);
    }
    return state;
}

// Waits for the run's result at most `limit` (none: until the job has
// ended); true when it is there to take.
template <typename Progress, typename Outcome>
bool wait_for_tool_run(ToolRun<Progress, Outcome>& run,
                       std::optional<std::chrono::milliseconds> limit) {
    std::unique_lock lock(run.shared->control.mutex);
    const auto stored = [&] { return run.shared->result.has_value(); };
    if (!limit) {
        // Until the job has ended, as a caller that waits this way goes on
        // as if it had run here.
        run.shared->ended.wait(lock, [&] { return run.shared->over; });
        return run.shared->result.has_value();
    }
    return run.shared->ended.wait_for(lock, *limit, stored);
}

// Makes `run` the tracked one; the one tracked before goes to `replaced`,
// where it runs to its end unseen, so that the frame never joins a thread
// still working.
template <typename Progress, typename Outcome>
void replace_tool_run(std::optional<ToolRun<Progress, Outcome>>& tracked,
                      std::vector<ToolRun<Progress, Outcome>>& replaced,
                      ToolRun<Progress, Outcome> run) {
    if (tracked) replaced.push_back(std::move(*tracked));
    tracked = std::move(run);
}

// Takes out, oldest first, the entries (records with their run as `run`)
// whose runs have ended, each with its outcome, up to the first still
// running: outcomes land in the order the runs started.
template <typename Entry>
auto take_ended_runs(std::vector<Entry>& entries) {
    using Outcome = typename decltype(take_tool_run_state(entries.front().run).result)::value_type;
    std::vector<std::pair<Entry, Outcome>> ended;
    while (!entries.empty()) {
        auto state = take_tool_run_state(entries.front().run);
        if (!state.result) break;
        ended.emplace_back(std::move(entries.front()), std::move(*state.result));
        entries.erase(entries.begin());
    }
    return ended;
}

// The progress and the Cancel flag as they stand; the result stays.
template <typename Progress, typename Outcome>
std::pair<Progress, bool> peek_tool_run(const ToolRun<Progress, Outcome>& run) {
    const std::lock_guard lock(run.shared->control.mutex);
    return {run.shared->progress, run.shared->control.cancel_requested};
}

// Once a frame: lets go of the replaced runs that have ended.
template <typename Progress, typename Outcome>
void let_go_of_ended_runs(std::vector<ToolRun<Progress, Outcome>>& replaced) {
    std::erase_if(replaced, [](ToolRun<Progress, Outcome>& run) {
        return take_tool_run_state(run).result.has_value();
    });
}

}  // namespace ts::ui
