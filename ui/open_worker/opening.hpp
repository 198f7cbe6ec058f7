#pragma once
// Documents being opened on the worker; the worker goes first when the
// record is dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct Opening {
    std::uint64_t last_open_job_id = 0;
    // The latest job whose document was shown on opening: the workers may
    // finish an earlier-named file after a later one, which stays shown.
    std::uint64_t newest_shown_open_job = 0;
    std::vector<PendingOpen> pending_opens;
    std::unique_ptr<OpenWorkerThread> open_worker;
    std::optional<double> open_progress_since;  // input time the waiting began
};

class ShellContext;

// Starts the workers unless they run; the refusal text when they cannot be
// started.
std::optional<std::string> start_open_worker(Opening& opening);

// Queues the request, starting the worker first when none runs; returns the
// refusal text. The request is consumed either way.
std::optional<std::string> submit_open_job(Opening& opening, const engine::Engine& engine,
                                           ShellContext* context, OpenRequest request);

// Whether a job submitted now finds room in the queue (without workers yet,
// the queue they start with is empty).
bool open_queue_has_room(Opening& opening);

// Gives the worker the window to repaint after each answer.
void set_open_worker_context(Opening& opening, ShellContext& context);

}  // namespace ts::ui
