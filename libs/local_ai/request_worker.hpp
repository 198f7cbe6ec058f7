#pragma once
// One request to the local model server carried off the interface thread:
// a thread of its own that watches a cancel flag, sends exactly one message
// back (or none, if the worker itself failed) and then asks for a repaint.
#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "local_ai/chat_reply.hpp"
#include "local_ai/excerpts.hpp"
#include "local_ai/local_client.hpp"

namespace ts::local_ai {

inline constexpr std::string_view kWorkerThreadName = "tessolan-local-ai";

using ModelList = std::vector<std::string>;

struct ModelsListed {
    std::expected<ModelList, std::string> result;
};
struct AnswerReady {
    std::expected<ChatAnswer, std::string> result;
};
struct ContentReady {
    std::expected<ContentSnapshot, std::string> result;
};
using WorkerMessage = std::variant<ModelsListed, AnswerReady, ContentReady>;

enum class ChannelState { empty, disconnected };

struct WorkerChannelState;

// The sending end: one per worker; dropping it disconnects the channel.
class WorkerSender {
  public:
    explicit WorkerSender(std::shared_ptr<WorkerChannelState> state);
    WorkerSender(WorkerSender&&) noexcept = default;
    WorkerSender& operator=(WorkerSender&&) noexcept = default;
    ~WorkerSender();
    // False when the receiver is gone; the message is then dropped.
    bool send(WorkerMessage message);

  private:
    std::shared_ptr<WorkerChannelState> state_;
};

// The receiving end, read without blocking once per frame.
class WorkerReceiver {
  public:
    explicit WorkerReceiver(std::shared_ptr<WorkerChannelState> state);
    WorkerReceiver(WorkerReceiver&&) noexcept = default;
    WorkerReceiver& operator=(WorkerReceiver&&) noexcept = default;
    ~WorkerReceiver();
    std::expected<WorkerMessage, ChannelState> try_receive();

  private:
    std::shared_ptr<WorkerChannelState> state_;
};

std::pair<WorkerSender, WorkerReceiver> make_worker_channel();

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// What the interface holds while a request is in flight.
struct PendingRequest {
    WorkerReceiver reply;
    CancelFlag cancel;
};

// Asks the interface to draw a frame; safe to call from any thread.
using RepaintRequest = std::function<void()>;

// The body of a "tessolan-local-ai" thread for a model list (no request)
// or a chat question: its one message, then the channel closes and
// `repaint` is called. The settings' token copy is wiped on every path.
void request_thread_main(WorkerSender sender, ConnectionSettings settings,
                         std::optional<PreparedRequest> request, CancelFlag cancel,
                         RepaintRequest repaint);

// One request, blocking the calling thread: ModelsListed for no request,
// AnswerReady for a chat question. Wipes the token of `settings`.
WorkerMessage run_request_worker(ConnectionSettings& settings, const PreparedRequest* request,
                                 const std::atomic<bool>& cancel);

// A request task: it reads the flag in every wait and stops early when set.
using RequestTask = std::function<WorkerMessage(const std::atomic<bool>& cancel)>;

// Runs the task under the cancel flag; the flag is looked at before the
// task's result, so a cancel that races the reply still cancels.
WorkerMessage supervise_request(const RequestTask& task, bool chat,
                                const std::atomic<bool>& cancel);

ModelsListed model_list_task(const ConnectionSettings& settings, const std::atomic<bool>& cancel);
AnswerReady chat_task(const ConnectionSettings& settings, const PreparedRequest& request,
                      const std::atomic<bool>& cancel);

}  // namespace ts::local_ai
