#pragma once
// A tool's job on a worker thread of its own: the job reports its progress
// into a record it shares with the interface, which copies the progress
// and takes the outcome each frame. The Cancel of the progress notice and
// the program's exit (the thread's stop request) both make the job's next
// report answer "stop". Dropping the run asks the thread to stop and joins it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "base/thread_name.hpp"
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
    // Its mutex guards the progress and the result as well; the progress
    // notice's Cancel sets its flag.
    OptimizationCancel control;
    Progress progress{};
    std::optional<Outcome> result;
    std::condition_variable ended;  // told once the result is stored
};

template <typename Progress, typename Outcome>
struct ToolRun {
    std::shared_ptr<ToolRunShared<Progress, Outcome>> shared;
    std::jthread thread;
};

// What the job reports through: stores the progress; false once Cancel was
// pressed or the program is stopping.
template <typename Progress, typename Outcome>
class ToolRunReporter {
  public:
    ToolRunReporter(std::shared_ptr<ToolRunShared<Progress, Outcome>> shared, std::stop_token stop)
        : shared_(std::move(shared)), stop_(std::move(stop)) {}

    bool operator()(const Progress& progress) const {
        const std::lock_guard lock(shared_->control.mutex);
        shared_->progress = progress;
        return !shared_->control.cancel_requested && !stop_.stop_requested();
    }

  private:
    std::shared_ptr<ToolRunShared<Progress, Outcome>> shared_;
    std::stop_token stop_;
};

// The text of the exception being handled, or "unknown error".
std::string current_exception_text();

// Starts `body(reporter)` (returning an Outcome) on a thread named
// `thread_name`. An exception out of the body becomes `failure(its text)`;
// a thread that cannot start leaves `failure(the system's text)` as the
// result at once, so no run stays pending. `wake` is called on the worker
// once the result is stored.
template <typename Progress, typename Outcome, typename Body, typename Failure>
ToolRun<Progress, Outcome> start_tool_run(std::string thread_name, Body body, Failure failure,
                                          std::function<void()> wake) {
    using Shared = ToolRunShared<Progress, Outcome>;
    ToolRun<Progress, Outcome> run{std::make_shared<Shared>(), {}};
    try {
        run.thread = std::jthread([shared = run.shared, name = thread_name, body = std::move(body),
                                   failure, wake = std::move(wake)](std::stop_token stop) mutable {
            base::set_thread_name(name);
            std::optional<Outcome> outcome;
            try {
                outcome.emplace(body(ToolRunReporter<Progress, Outcome>(shared, stop)));
            } catch (...) {
                outcome.emplace(failure(current_exception_text()));
            }
            {
                const std::lock_guard lock(shared->control.mutex);
                shared->result = std::move(outcome);
            }
            shared->ended.notify_all();
            if (wake) wake();
        });
    } catch (const std::system_error& error) {
        base::logf(base::LogLevel::warn, "tessolan::threads", "{} not started: {}", thread_name,
                   error.what());
        run.shared->result.emplace(failure(renderpool::thread_refused_text(error)));
    }
    return run;
}

template <typename Progress, typename Outcome>
struct ToolRunState {
    Progress progress{};
    bool cancelling = false;
    std::optional<Outcome> result;  // taken out of the run
};

// Copies the progress and the Cancel flag and takes the result; once the
// result is taken the thread has nothing left to do and is joined.
template <typename Progress, typename Outcome>
ToolRunState<Progress, Outcome> take_tool_run_state(ToolRun<Progress, Outcome>& run) {
    ToolRunState<Progress, Outcome> state;
    {
        const std::lock_guard lock(run.shared->control.mutex);
        state.progress = run.shared->progress;
        state.cancelling = run.shared->control.cancel_requested;
        state.result = std::exchange(run.shared->result, std::nullopt);
    }
    if (state.result && run.thread.joinable()) run.thread.join();
    return state;
}

// Waits for the run's result at most `limit` (none: until it is there);
// true when it is there to take.
template <typename Progress, typename Outcome>
bool wait_for_tool_run(ToolRun<Progress, Outcome>& run,
                       std::optional<std::chrono::milliseconds> limit) {
    std::unique_lock lock(run.shared->control.mutex);
    const auto stored = [&] { return run.shared->result.has_value(); };
    if (!limit) {
        run.shared->ended.wait(lock, stored);
        return true;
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
