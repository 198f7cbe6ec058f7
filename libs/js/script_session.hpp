#pragma once
// The script session: one long-lived thread per session, "tessolan-xfa-session",
// that answers run requests one at a time. The caller waits with deadlines;
// an overdue run is abandoned: the caller is answered at once, the run's
// cancel flag stops the script at its next limit check, and the session
// never uses that thread again. Every thread is joined before the process
// ends (abandoned ones by the process-wide reaper).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "js/script_channel.hpp"
#include "js/script_records.hpp"
#include "js/script_run.hpp"

namespace ts::js {

using RequestSender = ChannelSender<std::unique_ptr<ScriptRunRequest>>;
using RequestReceiver = ChannelReceiver<std::unique_ptr<ScriptRunRequest>>;
using MessageSender = ChannelSender<SessionMessage>;
using MessageReceiver = ChannelReceiver<SessionMessage>;

// What the session thread does with one request (run_script_request unless a
// test puts its own in).
using ScriptRunner = std::function<ScriptRunResult(const ScriptRunRequest&, const ScriptHostInfo&,
                                                   const SendStarted&, const std::atomic<bool>*)>;

inline constexpr std::size_t kScriptStackBytes = std::size_t{1} << 30;

struct ScriptSessionOptions {
    // How long the thread may take to send Ready, and a run to send Started.
    std::chrono::steady_clock::duration ready_wait = std::chrono::seconds(10);
    std::chrono::steady_clock::duration start_wait = std::chrono::seconds(10);
    // Reserved when the thread is made; committed only as the stack grows.
    std::size_t stack_bytes = kScriptStackBytes;
    ScriptRunner runner = run_script_request;
    // The thread's body; run_script_worker unless a test puts its own in.
    std::function<void(MessageSender, RequestReceiver, ScriptHostInfo, const ScriptRunner&,
                       const std::atomic<bool>&)>
        worker;
};

class ScriptThread;

struct ScriptSession {
    ScriptSession();
    explicit ScriptSession(ScriptHostInfo info, ScriptSessionOptions options = {});
    ~ScriptSession();
    ScriptSession(ScriptSession&&) noexcept;
    ScriptSession& operator=(ScriptSession&&) noexcept;

    // Present together, exactly while the session has a thread.
    std::optional<RequestSender> requests;
    std::optional<MessageReceiver> messages;
    ScriptHostInfo host_info;
    // Once set, never cleared: the session runs nothing more.
    std::optional<std::string> abandoned_message;
    ScriptSessionOptions options;
    std::unique_ptr<ScriptThread> thread;

    bool has_thread() const { return requests.has_value(); }
};

// Never fails as a call: every failure is a result with its error set.
ScriptRunResult run_script_session(ScriptSession& session, ScriptRunRequest request);

// The body of the session thread; returns when the request channel closes,
// or at once when a run fails unexpectedly (the session sees its message
// channel close).
void run_script_worker(MessageSender messages, RequestReceiver requests, ScriptHostInfo info,
                       const ScriptRunner& runner, const std::atomic<bool>& cancel);

// Joins the session threads that have ended; the rest are joined at exit.
void reap_script_threads();

}  // namespace ts::js
