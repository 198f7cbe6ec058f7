#pragma once
// The inner state of a render pool, shared by the pool's modules: what the
// workers share, and what only the interface thread's side holds.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "renderpool/render_names.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/render_queue.hpp"
#include "renderpool/result_waker.hpp"
#include "renderpool/shared_parser.hpp"
#include "renderpool/wake_channel.hpp"
#include "renderpool/worker_thread.hpp"

namespace ts::renderpool {

// What the slot's clock measures. Opening the shared document, rendering on
// it and rendering on an own one are each limited in time; waiting for the
// shared document (its open or its lock) is not, because its holder is
// limited: the waiter gives up once the holder's document is retired or its
// open counts as stuck.
enum class JobPhase : std::uint8_t {
    Opening = 0,
    SharedDocument = 1,
    OwnDocument = 2,
    AwaitingShared = 3
};

struct WorkerSlot {
    std::optional<RenderRequest> request;  // absent when idle
    std::chrono::steady_clock::time_point phase_start{};
    SharedFlag cancel = new_flag(false);
    SharedFlag valid = new_flag(true);
    JobPhase phase = JobPhase::Opening;
};

struct PoolCounters {
    std::atomic<std::uint64_t> parses_started{0};
    std::atomic<std::uint64_t> raster_jobs{0};
    std::atomic<std::uint64_t> jobs_started{0};
    std::atomic<std::uint64_t> region_jobs{0};
    std::atomic<std::uint64_t> text_jobs{0};
};

// (page index, text wanted)
using FailedPage = std::pair<std::uint64_t, bool>;

// What the workers share; kept alive by every worker and the pool.
struct PoolShared {
    PoolShared(DocumentBytes document_bytes, RenderOptions render_options,
               RenderPoolHooks pool_hooks);

    const DocumentBytes bytes;
    const RenderOptions options;
    const InterpreterSettings settings;
    const RenderPoolHooks hooks;  // every hook set

    RenderQueue queue;
    SharedParser parser;
    std::mutex slots_mutex;
    std::vector<WorkerSlot> slots;  // indexed by worker number
    std::mutex failed_mutex;
    std::set<FailedPage> failed;
    PoolCounters counters;
    std::mutex stop_mutex;
    std::vector<SharedFlag> stop_flags;  // indexed by worker number
    ResultWaker result_waker;            // its lock is never held with another one
    // Under the queue's lock: the numbers of workers that gave their thread
    // back for want of work, to be started again when work comes.
    std::vector<std::size_t> idle_left;
};

// One worker the pool started, by its number.
struct PoolWorker {
    std::size_t number = 0;
    WorkerThread thread;
};

// Lock order where locks nest: replacements → slots → stop flags,
// replacements → wake channels, replacements → workers. The queue, shared
// parser and failed-set locks are never held with another one.
struct PoolCore {
    std::optional<PageRenderer> inline_renderer;  // only when no thread runs
    std::chrono::nanoseconds time_limit;
    std::shared_ptr<PoolShared> shared;
    std::mutex channels_mutex;
    std::vector<std::shared_ptr<WakeChannel>> channels;  // by worker number; null: none yet
    std::mutex workers_mutex;
    std::vector<PoolWorker> workers;         // one for each number ever started
    std::atomic<bool> said_refused = false;  // a refused worker was logged
    std::mutex replacements_mutex;
    std::uint64_t replacements_left = 0;
    std::mutex abandoned_mutex;
    std::uint64_t abandoned = 0;
    // Starts the workers after the first, when there are others; waited for
    // before the pool stops them, once told to stop.
    std::optional<WorkerThread> spawner;
    SharedFlag spawner_stop = new_flag(false);
    // Workers still to start: they start as requests come, one for each job
    // that no started worker has, so that a document opened and never drawn
    // (a check, a reload, a tool) costs no threads, and one whose first
    // screen is a single page does not share the processor with workers
    // that wake only to find nothing to do. Read and written on the owner's
    // thread only, as is the count of those started.
    std::uint64_t workers_to_start = 0;
    std::uint64_t workers_started = 0;
};

bool spawn_worker(PoolCore& core);
// Starts again, when work waits, the workers that gave their thread back
// for want of work; those that cannot be had now stay for the next time.
void restart_idle_workers(PoolCore& core);
// Idle workers only need a wake-up when there is work they may take: sending
// none otherwise spares every frame a round of needless thread switches.
void wake_idle_workers(PoolCore& core);

}  // namespace ts::renderpool
