#include "js/script_session.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

namespace ts::js {

// One session thread: its handle, to be joined, and the cancel flag of the
// run it may still be busy with.
class ScriptThread {
  public:
    ScriptThread(pthread_t id, std::shared_ptr<std::atomic<bool>> cancel)
        : id_(id), cancel_(std::move(cancel)) {}
    void cancel() { cancel_->store(true, std::memory_order_relaxed); }
    bool try_join() { return pthread_tryjoin_np(id_, nullptr) == 0; }
    void join() { pthread_join(id_, nullptr); }

  private:
    pthread_t id_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

namespace {

// Holds the threads that sessions have let go until they end. Whatever is
// still running at exit has its run cancelled and is joined, so no thread
// outlives the process's static objects.
class ThreadReaper {
  public:
    ~ThreadReaper() {
        std::lock_guard lock(mutex_);
        for (auto& thread : threads_) {
            thread->cancel();
            thread->join();
        }
    }
    void adopt(std::unique_ptr<ScriptThread> thread) {
        std::lock_guard lock(mutex_);
        reap_locked();
        threads_.push_back(std::move(thread));
    }
    void reap() {
        std::lock_guard lock(mutex_);
        reap_locked();
    }

  private:
    void reap_locked() {
        std::erase_if(threads_, [](auto& thread) { return thread->try_join(); });
    }
    std::mutex mutex_;
    std::vector<std::unique_ptr<ScriptThread>> threads_;
};

ThreadReaper& reaper() {
    static ThreadReaper instance;
    return instance;
}

// Linux keeps 15 bytes of a thread name.
constexpr const char* kThreadName = "tessolan-xfa-se";
constexpr const char* kThreadFullName = "tessolan-xfa-session";

struct ThreadStart {
    MessageSender messages;
    RequestReceiver requests;
    ScriptHostInfo info;
    ScriptRunner runner;
    decltype(ScriptSessionOptions::worker) worker;
    std::shared_ptr<std::atomic<bool>> cancel;
};

void* thread_main(void* data) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(data));
    pthread_setname_np(pthread_self(), kThreadName);
    start->worker(std::move(start->messages), std::move(start->requests), start->info,
                  start->runner, *start->cancel);
    return nullptr;
}

struct Spawned {
    std::unique_ptr<ScriptThread> thread;
    std::string error;
};

Spawned spawn(std::unique_ptr<ThreadStart> start, std::size_t stack_bytes) {
    auto cancel = start->cancel;
    pthread_attr_t attr;
    int rc = pthread_attr_init(&attr);
    if (rc == 0) {
        rc = pthread_attr_setstacksize(&attr, stack_bytes);
        pthread_t id{};
        if (rc == 0) rc = pthread_create(&id, &attr, thread_main, start.get());
        pthread_attr_destroy(&attr);
        if (rc == 0) {
            start.release();  // the thread owns it now
            return {std::make_unique<ScriptThread>(id, std::move(cancel)), {}};
        }
    }
    return {nullptr, std::generic_category().message(rc)};
}

ScriptRunResult failed(std::string text, bool abandoned = false) {
    ScriptRunResult result;
    result.error = std::move(text);
    result.abandoned = abandoned;
    return result;
}

// Drops the session's channel ends (its thread then ends as soon as it looks
// for a request) and hands the thread to the reaper.
void let_go(ScriptSession& session, bool cancel_run) {
    session.requests.reset();
    session.messages.reset();
    if (session.thread) {
        if (cancel_run) session.thread->cancel();
        reaper().adopt(std::move(session.thread));
    }
}

long whole_seconds(std::chrono::steady_clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

std::string start_overdue(std::chrono::steady_clock::duration wait) {
    return fmt::format("the script engine took longer than {} s to start", whole_seconds(wait));
}

// Starts the thread and waits for its Ready; an error text when that fails.
std::optional<std::string> start_thread(ScriptSession& session) {
    auto [request_tx, request_rx] = make_channel<std::unique_ptr<ScriptRunRequest>>();
    auto [message_tx, message_rx] = make_channel<SessionMessage>();
    auto start = std::make_unique<ThreadStart>(ThreadStart{
        std::move(message_tx), std::move(request_rx), session.host_info, session.options.runner,
        session.options.worker ? session.options.worker : run_script_worker,
        std::make_shared<std::atomic<bool>>(false)});
    Spawned spawned = spawn(std::move(start), session.options.stack_bytes);
    if (!spawned.thread) return fmt::format("the script engine could not start: {}", spawned.error);

    const auto deadline = std::chrono::steady_clock::now() + session.options.ready_wait;
    std::optional<SessionMessage> first;
    const ReceiveStatus status = message_rx.receive(deadline, first);
    std::optional<std::string> error;
    if (status == ReceiveStatus::TimedOut) {
        error = start_overdue(session.options.ready_wait);
    } else if (status == ReceiveStatus::Closed) {
        error = "the script engine stopped with an internal error";
    } else if (!std::holds_alternative<SessionReady>(*first)) {
        error = "the script engine answered out of turn";
    }
    session.thread = std::move(spawned.thread);
    if (error) {
        let_go(session, true);  // the new channel ends drop with this scope
        return error;
    }
    session.requests.emplace(std::move(request_tx));
    session.messages.emplace(std::move(message_rx));
    return std::nullopt;
}

std::string format_limit(ScriptDuration limit) {
    const double seconds =
        static_cast<double>(limit.seconds) + static_cast<double>(limit.nanoseconds) / 1e9;
    return fmt::format("{:.1f}", seconds);
}

// None once the request channel has closed.
std::unique_ptr<ScriptRunRequest> next_request(RequestReceiver& requests) {
    std::optional<std::unique_ptr<ScriptRunRequest>> next;
    if (requests.receive(std::nullopt, next) != ReceiveStatus::Value) return nullptr;
    return std::move(next).value();
}

}  // namespace

ScriptSession::ScriptSession() = default;

ScriptSession::ScriptSession(ScriptHostInfo info, ScriptSessionOptions opts)
    : host_info(std::move(info)), options(std::move(opts)) {}

ScriptSession::~ScriptSession() { let_go(*this, true); }

ScriptSession::ScriptSession(ScriptSession&& other) noexcept
    : requests(std::move(other.requests)),
      messages(std::move(other.messages)),
      host_info(std::move(other.host_info)),
      abandoned_message(std::move(other.abandoned_message)),
      options(std::move(other.options)),
      thread(std::move(other.thread)) {
    other.requests.reset();
    other.messages.reset();
}

ScriptSession& ScriptSession::operator=(ScriptSession&& other) noexcept {
    if (this != &other) {
        let_go(*this, true);
        requests = std::move(other.requests);
        messages = std::move(other.messages);
        host_info = std::move(other.host_info);
        abandoned_message = std::move(other.abandoned_message);
        options = std::move(other.options);
        thread = std::move(other.thread);
        other.requests.reset();
        other.messages.reset();
    }
    return *this;
}

ScriptRunResult run_script_session(ScriptSession& session, ScriptRunRequest request) {
    if (session.abandoned_message) return failed(*session.abandoned_message, true);
    if (!session.has_thread()) {
        if (auto error = start_thread(session)) return failed(std::move(*error));
    }
    const ScriptDuration time_limit = request.time_limit;
    if (!session.requests->send(std::make_unique<ScriptRunRequest>(std::move(request)))) {
        let_go(session, true);
        return failed("the script engine stopped with an internal error");
    }
    std::optional<std::chrono::steady_clock::time_point> deadline =
        std::chrono::steady_clock::now() + session.options.start_wait;
    bool started = false;
    std::optional<SessionMessage> next;
    while (true) {
        const ReceiveStatus status = session.messages->receive(deadline, next);
        if (status == ReceiveStatus::Closed) {
            let_go(session, true);
            return failed("the script stopped with an internal error");
        }
        if (status == ReceiveStatus::TimedOut) {
            std::string text =
                started ? fmt::format("the script ran longer than {} s and was abandoned",
                                      format_limit(time_limit))
                        : start_overdue(session.options.start_wait);
            session.abandoned_message = text;
            let_go(session, true);
            return failed(std::move(text), true);
        }
        if (auto* finished = std::get_if<SessionFinished>(&*next)) {
            if (!finished->result) return failed("the script stopped with an internal error");
            return std::move(*finished->result);
        }
        if (std::holds_alternative<SessionStarted>(*next) && !started) {
            started = true;
            deadline = deadline_after(time_limit);
        }
    }
}

void run_script_worker(MessageSender messages, RequestReceiver requests, ScriptHostInfo info,
                       const ScriptRunner& runner, const std::atomic<bool>& cancel) {
    // A failure that escapes a run ends the thread here: the session sees its
    // message channel close and answers with an internal error.
    const auto report = [](const char* what) {
        std::fprintf(stderr, "%s: internal error: %s\n", kThreadFullName, what);
    };
    try {
        warm_up_script_engine();
        messages.send(SessionReady{});
        while (true) {
            std::unique_ptr<ScriptRunRequest> request = next_request(requests);
            if (!request) return;
            const SendStarted send_started = [&messages] { messages.send(SessionStarted{}); };
            ScriptRunResult result = runner(*request, info, send_started, &cancel);
            request.reset();
            messages.send(SessionFinished{std::make_unique<ScriptRunResult>(std::move(result))});
        }
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown panic");
    }
}

void reap_script_threads() { reaper().reap(); }

}  // namespace ts::js
