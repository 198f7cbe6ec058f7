/*
 * Opens documents on background threads and hands each result back to the interface. A request
 * becomes a job with a reply promise and a cancel flag; the matching future and the same flag stay
 * in a PendingOpen while the job waits in a queue. A worker takes it, reads its bytes, opens them
 * or marks them for conversion, fulfils the promise and asks for a repaint. Queue, running jobs'
 * flags and worker count share one lock, which is released while a job runs. load_document_bytes
 * takes the same open step without queue or threads.
 */
#include "ui/open_worker/open_worker.hpp"

#include <fmt/format.h>

#include <exception>

#include "base/log.hpp"
#include "create/input_kind.hpp"
#include "engine/clock.hpp"
#include "engine/deferred_views.hpp"
#include "engine/file_spec.hpp"
#include "engine/local_path.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kWorkerFault = "opening failed unexpectedly in the background worker";

// Rethrows the fault to learn its type: a std::exception gives its what() text, anything else,
// such as a thrown int, gives "unknown error".
std::string fault_text(std::exception_ptr fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
    }
    return "unknown error";
}

cos::SharedBytes share(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const cos::Bytes>(std::move(bytes));
}

engine::OpenContext open_context(const engine::Engine& engine,
                                 const engine::SystemClock& clock = engine::system_clock()) {
    engine::OpenContext context;
    // The engine's hook wins when set; otherwise the clock answers, and its empty result leaves
    // the context without a time.
    context.now = engine.now_hook ? std::optional(engine.now_hook()) : clock.seconds();
    context.trusted_certificates = engine.trusted_certificates;
    context.scripts_disabled = true;
    return context;
}

// Steps 3 and 4 of a job: the bytes by the source, then the open, with the
// reading of what its tab shows first.
OpenMessage answer_job(const OpenHooks& hooks, const OpenJob& job) {
    cos::SharedBytes bytes;
    if (const auto* local = std::get_if<open_source::LocalFile>(&job.source)) {
        auto read = hooks.read_local_file(local->path);
        if (!read) return {open_message::ReadFailed{std::move(read.error())}, job.id};
        bytes = share(std::move(*read));
    } else if (const auto* linked = std::get_if<open_source::LinkedPdf>(&job.source)) {
        auto read = hooks.read_linked_pdf(linked->path);
        if (!read) return {open_message::LinkedReadFailed{std::move(read.error())}, job.id};
        bytes = share(std::move(*read));
    } else if (const auto* snapshot = std::get_if<open_source::RecoverySnapshot>(&job.source)) {
        auto read = hooks.read_recovery_snapshot(*snapshot);
        if (!read) return {open_message::SnapshotReadFailed{std::move(read.error())}, job.id};
        bytes = share(std::move(*read));
    } else {
        bytes = std::get<open_source::Bytes>(job.source).bytes;
    }
    // The content and the name decide, never where the bytes came from.
    const create::InputKind kind =
        bytes ? create::classify_input_file(job.name, *bytes) : create::InputKind::Unknown;
    // Null bytes count as Unknown and so go on to the open. Images and text leave here without a
    // session, for the receiver to convert.
    if (kind == create::InputKind::Image || kind == create::InputKind::Text)
        return {open_message::Convert{std::move(bytes)}, job.id};
    OpenOutcome outcome = run_open_job(hooks, job, bytes);
    std::optional<TabReading> tab;
    if (outcome) tab = read_tab(*outcome);
    return {open_message::Opened{std::move(bytes), std::move(outcome), std::move(tab)}, job.id};
}

// The views an opened session left for later, shared with it.
std::optional<engine::OpeningViews> views_left_by(const OpenMessage& message) {
    const auto* opened = std::get_if<open_message::Opened>(&message.payload);
    if (!opened || !opened->outcome) return std::nullopt;
    return engine::opening_views(*opened->outcome);
}

void repaint(OpenWorker& worker) {
    // stop_open_worker clears the context under this same lock, so a late answer finds it either
    // still set or gone.
    std::lock_guard guard(worker.lock);
    if (worker.context) worker.context->request_repaint();
}

void run_job(OpenWorker& worker, const OpenHooks& hooks, OpenJob job) {
    OpenMessage message;
    // Whatever reading, classifying or read_tab throws becomes a Fault, so the promise below is
    // fulfilled on this path too. answer_job only borrows the job, which keeps its id and reply
    // usable afterwards.
    try {
        message = answer_job(hooks, job);
    } catch (...) {
        message = {open_message::Fault{std::string(kWorkerFault)}, job.id};
    }
    // Taken before set_value moves the message away; from then on the session belongs to whoever
    // holds the future.
    const std::optional<engine::OpeningViews> later = views_left_by(message);
    // The App may have dropped its pending open; the answer then goes nowhere.
    job.reply.set_value(std::move(message));
    repaint(worker);
    if (!later) return;
    // The first page shows meanwhile; the interface shows these as pending
    // and is woken again once they are read. Quitting stops the reading: its
    // views stay unread, as nobody reads them any more.
    if (engine::read_opening_views(*later, &worker.quitting)) repaint(worker);
}

}  // namespace

OpenHooks default_open_hooks() {
    OpenHooks hooks;
    hooks.read_local_file = [](const std::string& path) {
        return engine::open_local_file_checked(path);
    };
    hooks.read_linked_pdf =
        [](const std::string& path) -> std::expected<std::vector<std::uint8_t>, std::string> {
        auto read = engine::read_local_pdf(path);
        if (!read) return std::unexpected(read.error().message());
        return std::move(*read);
    };
    hooks.read_recovery_snapshot = [](const open_source::RecoverySnapshot& snapshot) {
        return read_recovery_snapshot(snapshot.store, snapshot.key);
    };
    hooks.open_session = &engine::open_session;
    return hooks;
}

OpenCancel& OpenCancel::operator=(OpenCancel&& other) noexcept {
    // The flag held so far belongs to another job, which loses its owner here and is cancelled
    // first. Without the self check, assigning an object to itself would cancel its own job.
    if (this != &other) {
        cancel();
        flag_ = std::move(other.flag_);
    }
    return *this;
}

void OpenCancel::cancel() const {
    if (flag_) flag_->store(true);
}

// Only sets up the shared state; threads start in queue, when a job needs one. The constructor is
// private, hence new instead of std::make_unique.
std::expected<std::unique_ptr<OpenWorkerThread>, std::string> OpenWorkerThread::start(
    OpenHooks hooks) {
    auto worker = std::make_shared<OpenWorker>();
    worker->hooks = std::move(hooks);
    return std::unique_ptr<OpenWorkerThread>(new OpenWorkerThread(std::move(worker)));
}

OpenWorkerThread::~OpenWorkerThread() {
    // Stopping comes first: it empties the queue and cancels the running jobs, without which the
    // waits below could last through the whole queue.
    stop_open_worker(*worker_);
    // Each ends once its cancelled job has answered.
    for (const renderpool::WorkerThread& thread : threads_) thread.wait();
}

std::optional<std::string> OpenWorkerThread::queue(OpenJob job) {
    const std::uint64_t id = job.id;
    bool start = false;
    {
        std::lock_guard guard(worker_->lock);
        if (worker_->stopped) return "the document-open worker has stopped";
        if (worker_->queue.size() >= kMaxWaitingOpenJobs)
            return "too many documents are waiting to open";
        worker_->queue.push_back(std::move(job));
        // The place is counted here, under the lock and before the thread exists, so taking never
        // passes kOpenWorkerThreads. From idle, the first two jobs each start a worker if the
        // first is still busy; a third then waits for one of them.
        start = worker_->taking < kOpenWorkerThreads;
        if (start) ++worker_->taking;
    }
    if (!start) return std::nullopt;
    renderpool::reap_finished_workers(threads_);
    auto thread = renderpool::start_worker_thread(
        "tessolan-open", [worker = worker_] { open_worker_loop(*worker); });
    if (thread) {
        threads_.push_back(std::move(*thread));
        return std::nullopt;
    }
    base::logf(base::LogLevel::warn, "tessolan::threads", "document-open worker not started: {}",
               thread.error());
    std::lock_guard guard(worker_->lock);
    // Gives back the place counted above, since no loop runs to do so.
    --worker_->taking;
    // A worker that runs takes the job in its turn.
    if (worker_->taking > 0) return std::nullopt;
    std::erase_if(worker_->queue, [id](const OpenJob& queued) { return queued.id == id; });
    return fmt::format("couldn't start the document-open worker: {}", thread.error());
}

std::optional<std::string> start_open_worker(Opening& opening) {
    if (opening.open_worker) return std::nullopt;
    auto started = OpenWorkerThread::start(default_open_hooks());
    if (!started)
        return fmt::format("couldn't start the document-open worker: {}", started.error());
    opening.open_worker = std::move(*started);
    engine::start_idle_render_workers();
    return std::nullopt;
}

std::optional<std::string> submit_open_job(Opening& opening, const engine::Engine& engine,
                                           ShellContext* context, OpenRequest request) {
    if (auto refusal = start_open_worker(opening)) return refusal;
    if (context) set_open_worker_context(opening, *context);

    OpenJob job;
    job.context = open_context(engine);
    // One flag in three hands: the engine gets it through the context, the worker lists it while
    // the job runs, and the PendingOpen sets it when dropped.
    job.context.cancel = job.cancel;
    // A recovery snapshot is the program's own file, read up to 1 GiB.
    if (request.recovery) job.context.size_limit = kSnapshotLimit;
    std::shared_ptr<std::atomic<bool>> cancel = job.cancel;
    // The future has to be taken before the job, with its promise, moves into the queue. A worker
    // may answer before the PendingOpen exists; the future keeps the answer.
    std::future<OpenMessage> reply = job.reply.get_future();
    job.name = request.name;
    job.path = request.path;
    job.password = std::move(request.password);
    job.source = std::move(request.source);
    // The number is used up only once the job is accepted. With 4 as the last id this job is 5; if
    // it is refused, the next one is 5 again.
    job.id = opening.last_open_job_id + 1;

    if (auto refusal = opening.open_worker->queue(std::move(job))) return refusal;
    opening.last_open_job_id += 1;
    PendingOpen& pending = opening.pending_opens.emplace_back();
    pending.reply = std::move(reply);
    pending.name = std::move(request.name);
    pending.path = std::move(request.path);
    pending.after_command = std::move(request.after_command);
    pending.activate = request.activate;
    pending.job_id = opening.last_open_job_id;
    pending.stamp = request.stamp;
    pending.recovery = std::move(request.recovery);
    pending.destination = std::move(request.destination);
    pending.page = request.page;
    pending.snapshot = std::move(request.snapshot);
    pending.made = request.made;
    pending.end = std::move(request.end);
    pending.cancel = OpenCancel(std::move(cancel));
    return std::nullopt;
}

// Without a worker nothing can be waiting. The answer holds for this moment only; queue checks the
// limit again under its own hold of the lock.
bool open_queue_has_room(Opening& opening) {
    if (!opening.open_worker) return true;
    OpenWorker& worker = opening.open_worker->worker();
    std::lock_guard guard(worker.lock);
    return worker.queue.size() < kMaxWaitingOpenJobs;
}

void set_open_worker_context(Opening& opening, ShellContext& context) {
    if (!opening.open_worker) return;
    OpenWorker& worker = opening.open_worker->worker();
    std::lock_guard guard(worker.lock);
    worker.context = context.shared_from_this();
}

void open_worker_loop(OpenWorker& worker) {
    std::unique_lock guard(worker.lock);
    while (!worker.stopped && !worker.queue.empty()) {
        OpenJob job = std::move(worker.queue.front());
        worker.queue.pop_front();
        const std::shared_ptr<std::atomic<bool>> cancel = job.cancel;
        // Popping the job and listing its flag happen under one hold of the lock, so
        // stop_open_worker finds a job either in the queue or among the running ones.
        worker.running.push_back(cancel);
        const OpenHooks hooks = worker.hooks;
        guard.unlock();
        run_job(worker, hooks, std::move(job));
        guard.lock();
        std::erase(worker.running, cancel);
    }
    // Still under the lock that saw the queue empty. A job queued before that is taken by this
    // loop; one queued after sees the lower count and can start a new worker.
    --worker.taking;
}

OpenOutcome run_open_job(const OpenHooks& hooks, const OpenJob& job, cos::SharedBytes bytes) {
    try {
        return hooks.open_session(job.context, job.name, job.path, std::move(bytes), job.password);
    } catch (...) {
        // A throw from the open becomes an ordinary refusal inside Opened; Fault is left for
        // throws around it.
        return std::unexpected(render::PdfOpenError::not_readable(fmt::format(
            "reading it failed unexpectedly ({})", fault_text(std::current_exception()))));
    }
}

OpenOutcome load_document_bytes(const engine::Engine& engine, std::string name,
                                std::optional<std::string> path, cos::SharedBytes bytes,
                                std::optional<std::string> password, const OpenHooks& hooks,
                                const engine::SystemClock& clock) {
    OpenJob job;
    job.context = open_context(engine, clock);
    job.name = std::move(name);
    job.path = std::move(path);
    job.password = std::move(password);
    OpenOutcome outcome = run_open_job(hooks, job, std::move(bytes));
    // No worker reads them later for the caller: read here, as the open did.
    if (outcome) engine::read_opening_views(engine::opening_views(*outcome));
    return outcome;
}

void stop_open_worker(OpenWorker& worker) {
    // Declared outside the locked block, so the dropped jobs are destroyed after the lock is
    // released and no waiting future is woken while it is held.
    std::deque<OpenJob> dropped;
    {
        std::lock_guard guard(worker.lock);
        worker.stopped = true;
        worker.quitting.store(true);
        dropped.swap(worker.queue);
        for (const auto& running : worker.running) running->store(true);
        worker.context.reset();
    }
    // Dropping the jobs closes their reply channels.
}

}  // namespace ts::ui
