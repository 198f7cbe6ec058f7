#include "renderpool/render_pool.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "renderpool/pool_core.hpp"
#include "renderpool/pool_worker.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::renderpool {

namespace {

constexpr std::string_view kLogTarget = "tessolan_render::raster";

void log_through_base(std::string_view target, std::string_view message) {
    base::log(base::LogLevel::error, target, message);
}

RenderPoolHooks with_defaults(RenderPoolHooks hooks) {
    if (!hooks.open_document) hooks.open_document = open_render_document;
    if (!hooks.page_job) hooks.page_job = render_page_job;
    if (!hooks.log_error) hooks.log_error = log_through_base;
    return hooks;
}

bool comparable_ignoring_flag(const RenderRequest& a, const RenderRequest& b) {
    RenderRequest same = a;
    same.renderer_flag = b.renderer_flag;
    return same == b;
}

// Waits for the workers still being started (a few at most, each a thread
// creation), so that none starts after the pool stopped the others.
void finish_spawning(PoolCore& core) {
    if (!core.spawner) return;
    core.spawner_stop->store(true);
    core.spawner->wait();
}

// Cancels every job, stops every worker, closes the wake channels and shuts
// the queue down; the threads are handed off, never joined here.
void drop_pool(PoolCore& core) {
    finish_spawning(core);
    PoolShared& shared = *core.shared;
    {
        std::lock_guard slots_lock(shared.slots_mutex);
        for (WorkerSlot& slot : shared.slots) {
            if (!slot.request) continue;
            slot.cancel->store(true);
            slot.valid->store(false);
        }
        std::lock_guard stop_lock(shared.stop_mutex);
        for (const SharedFlag& stop : shared.stop_flags) stop->store(true);
    }
    {
        std::lock_guard lock(core.channels_mutex);
        for (const auto& channel : core.channels)
            if (channel) channel->close();
        core.channels.clear();
    }
    {
        std::lock_guard lock(shared.queue.mutex);
        shut_down_queue(shared.queue);
    }
    std::vector<PoolWorker> handed_off;
    {
        std::lock_guard lock(core.workers_mutex);
        handed_off = std::move(core.workers);
    }
}

// True while one of the pool's workers holds a thread.
bool has_running_worker(PoolCore& core) {
    std::lock_guard lock(core.workers_mutex);
    return std::ranges::any_of(core.workers,
                               [](const PoolWorker& worker) { return !worker.thread.finished(); });
}

// Starts worker `number` on one of the program's threads, logging the
// first refusal of the pool; false when refused. A pool's only worker may
// take any thread left, so that its pages are not drawn on the caller's
// thread; the others leave some to other work.
bool start_numbered_worker(PoolCore& core, std::size_t number) {
    PoolShared& shared = *core.shared;
    auto channel = std::make_shared<WakeChannel>();
    auto thread = start_worker_thread(
        render_worker_name(number),
        [pool = core.shared, number, channel] { render_worker_loop(pool, number, channel); },
        has_running_worker(core) ? threads_left_by_render_workers() : 0);
    if (!thread) {
        if (!core.said_refused.exchange(true))
            shared.hooks.log_error(kLogTarget, fmt::format("could not spawn render worker {}: {}",
                                                           number, thread.error()));
        return false;
    }
    {
        std::lock_guard lock(core.channels_mutex);
        if (core.channels.size() <= number) core.channels.resize(number + 1);
        core.channels[number] = std::move(channel);
    }
    std::lock_guard lock(core.workers_mutex);
    const auto same = std::ranges::find(core.workers, number, &PoolWorker::number);
    if (same != core.workers.end())
        same->thread = std::move(*thread);
    else
        core.workers.push_back({number, std::move(*thread)});
    return true;
}

// Starts the first worker here and the others on a thread of their own: a
// thread takes a tenth of a millisecond or more to create, and the caller
// (opening a document, or changing how it is drawn) need not wait for workers
// that only later pages keep busy. Once one cannot be had (every thread the
// bound allows is busy) the pool goes on with those it has: the others
// would be refused alike, each with its own line in the log.
void spawn_workers(PoolCore& core, std::uint64_t count) {
    std::uint64_t left = count;
    // One spawner at a time: the pool waits for only one before it stops.
    if (spawn_worker(core) && --left > 0 && !core.spawner) {
        auto spawner = start_worker_thread("tessolan-render-spawn", [&core, left] {
            for (std::uint64_t i = 0; i < left && !core.spawner_stop->load(); ++i)
                if (!spawn_worker(core)) return;
        });
        if (spawner) {
            core.spawner = std::move(spawner).value();
            left = 0;
        }
    }
    for (; left > 0; --left)
        if (!spawn_worker(core)) return;
}

// Starts, of the workers the pool waits to start, one for each of the `jobs`
// (pending or in flight) beyond the workers started; when the first start
// gets none the pool renders in the poll instead.
void start_waiting_workers(PoolCore& core, std::uint64_t jobs) {
    const std::uint64_t wanted = jobs > core.workers_started ? jobs - core.workers_started : 0;
    const std::uint64_t count = std::min(wanted, core.workers_to_start);
    if (count == 0) return;
    const bool first = core.workers_started == 0;
    core.workers_to_start -= count;
    core.workers_started += count;
    spawn_workers(core, count);
    if (!first) return;
    bool no_workers = false;
    {
        std::lock_guard lock(core.workers_mutex);
        no_workers = core.workers.empty();
    }
    if (no_workers) {
        core.workers_to_start = 0;
        core.inline_renderer =
            new_page_renderer(core.shared->bytes, core.shared->options, text::read_request_text);
    }
}

}  // namespace

PoolShared::PoolShared(DocumentBytes document_bytes, RenderOptions render_options,
                       RenderPoolHooks pool_hooks)
    : bytes(std::move(document_bytes)),
      options(std::move(render_options)),
      settings(make_interpreter_settings(options, text::read_request_text)),
      hooks(with_defaults(std::move(pool_hooks))) {}

RenderPool::RenderPool(std::unique_ptr<PoolCore> core) : core_(std::move(core)) {}
RenderPool::RenderPool(RenderPool&&) noexcept = default;

RenderPool& RenderPool::operator=(RenderPool&& other) noexcept {
    if (this != &other) {
        if (core_) drop_pool(*core_);
        core_ = std::move(other.core_);
    }
    return *this;
}

RenderPool::~RenderPool() {
    if (core_) drop_pool(*core_);
}

bool spawn_worker(PoolCore& core) {
    PoolShared& shared = *core.shared;
    std::size_t number = 0;
    {
        std::lock_guard slots_lock(shared.slots_mutex);
        std::lock_guard stop_lock(shared.stop_mutex);
        number = shared.slots.size();
        shared.slots.emplace_back();
        shared.stop_flags.push_back(new_flag(false));
    }
    return start_numbered_worker(core, number);
}

void restart_idle_workers(PoolCore& core) {
    PoolShared& shared = *core.shared;
    std::vector<std::size_t> numbers;
    {
        std::lock_guard lock(shared.queue.mutex);
        if (!has_work_to_take(shared.queue)) return;
        numbers.swap(shared.idle_left);
    }
    std::size_t started = 0;
    while (started < numbers.size() && start_numbered_worker(core, numbers[started])) ++started;
    if (started == numbers.size()) return;
    std::lock_guard lock(shared.queue.mutex);
    shared.idle_left.insert(shared.idle_left.end(), numbers.begin() + started, numbers.end());
}

std::size_t threads_left_by_render_workers() { return worker_thread_limit() / 4; }

void wake_idle_workers(PoolCore& core) {
    {
        RenderQueue& queue = core.shared->queue;
        std::lock_guard lock(queue.mutex);
        if (!has_work_to_take(queue)) return;
    }
    restart_idle_workers(core);
    std::lock_guard lock(core.channels_mutex);
    for (const auto& channel : core.channels)
        if (channel) channel->send();
}

RenderPool start_render_pool(DocumentBytes bytes, std::uint64_t worker_count, RenderOptions options,
                             bool inline_mode, RenderPoolHooks hooks) {
    if (worker_count == 0) worker_count = 1;
    auto core = std::make_unique<PoolCore>();
    core->time_limit = hooks.time_limit;
    core->replacements_left = worker_count;
    core->shared = std::make_shared<PoolShared>(bytes, options, std::move(hooks));
    RenderPool pool(std::move(core));
    if (inline_mode) {
        pool.core().inline_renderer =
            new_page_renderer(std::move(bytes), std::move(options), text::read_request_text);
    } else {
        pool.core().workers_to_start = worker_count;
    }
    return pool;
}

void hand_opened_document(RenderPool& pool, OpenedDocument opened) {
    PoolCore& core = pool.core();
    const std::string* password = core.shared->options.password.get();
    if (!opened.document || core.inline_renderer ||
        opened.document->bytes() != core.shared->bytes ||
        opened.password != (password ? std::string_view(*password) : std::string_view()))
        return;
    SharedParser& parser = core.shared->parser;
    std::lock_guard lock(parser.mutex);
    if (parser.state == SharedParser::State::Empty) parser.opened = std::move(opened);
}

bool spawn_render_worker(RenderPool& pool) { return spawn_worker(pool.core()); }

void queue_render_requests(RenderPool& pool, std::vector<RenderRequest> wanted) {
    const bool wants_work = !wanted.empty();
    PoolShared& shared = *pool.core().shared;
    std::vector<RenderRequest> no_longer_wanted;
    std::uint64_t jobs = 0;
    {
        std::lock_guard lock(shared.queue.mutex);
        no_longer_wanted = replace_wanted(shared.queue, std::move(wanted));
        jobs = shared.queue.pending.size() + shared.queue.in_flight.size();
    }
    // Queued before the workers are made, so that the first one takes its
    // job as it starts instead of after the other thread's creation and a
    // wake-up.
    if (wants_work) start_waiting_workers(pool.core(), jobs);
    if (!no_longer_wanted.empty()) {
        std::lock_guard lock(shared.slots_mutex);
        for (WorkerSlot& slot : shared.slots) {
            if (!slot.request) continue;
            for (const RenderRequest& request : no_longer_wanted) {
                if (!comparable_ignoring_flag(*slot.request, request)) continue;
                slot.cancel->store(true);
                slot.valid->store(false);
                break;
            }
        }
    }
    wake_idle_workers(pool.core());
}

std::uint64_t busy_worker_count(RenderPool& pool) {
    std::lock_guard lock(pool.core().workers_mutex);
    std::uint64_t running = 0;
    for (const PoolWorker& worker : pool.core().workers)
        running += worker.thread.finished() ? 0 : 1;
    return running;
}

std::vector<WorkerThread> shutdown_render_pool(RenderPool pool) {
    finish_spawning(pool.core());
    std::vector<WorkerThread> handles;
    {
        std::lock_guard lock(pool.core().workers_mutex);
        for (PoolWorker& worker : pool.core().workers) handles.push_back(std::move(worker.thread));
        pool.core().workers.clear();
    }
    return handles;  // `pool` is dropped on return
}

void release_render_pool(RenderPool pool) {
    auto held = std::make_shared<RenderPool>(std::move(pool));
    // The handle is let go of at once: the thread stash joins the work by
    // the program's exit at the latest.
    (void)start_worker_thread("tessolan-render-free",
                              [held = std::move(held)]() mutable { held.reset(); });
}

RenderPoolStatistics render_pool_statistics(const RenderPool& pool) {
    const PoolCounters& counters = pool.core().shared->counters;
    return {counters.parses_started.load(), counters.raster_jobs.load(),
            counters.jobs_started.load(), counters.region_jobs.load(), counters.text_jobs.load()};
}

void set_result_waker(RenderPool& pool, std::function<void()> wake) {
    PoolShared& shared = *pool.core().shared;
    shared.result_waker.set(std::move(wake));
    if (waiting_result_count(pool) > 0) shared.result_waker.wake();
}

bool has_result_waker(RenderPool& pool) { return pool.core().shared->result_waker.is_set(); }

std::uint64_t waiting_result_count(RenderPool& pool) {
    RenderQueue& queue = pool.core().shared->queue;
    std::lock_guard lock(queue.mutex);
    return queue.results.size();
}

}  // namespace ts::renderpool
