#include "local_ai/request_worker.hpp"

#include <system_error>

#include "base/thread_name.hpp"

namespace ts::local_ai {

struct WorkerChannelState {
    std::mutex mutex;
    std::optional<WorkerMessage> message;
    bool sender_gone = false;
    bool receiver_gone = false;
};

namespace {

constexpr std::string_view kCancelledBeforeStart = "Cancelled.";
constexpr std::string_view kCancelledRunning =
    "Cancelled. The local server may still be stopping inference.";
constexpr std::string_view kTaskFailed = "The local request worker stopped unexpectedly.";

WorkerMessage failure_message(bool chat, std::string_view text) {
    if (chat) return AnswerReady{std::unexpected(std::string(text))};
    return ModelsListed{std::unexpected(std::string(text))};
}

}  // namespace

WorkerSender::WorkerSender(std::shared_ptr<WorkerChannelState> state) : state_(std::move(state)) {}

WorkerSender::~WorkerSender() {
    if (!state_) return;
    const std::lock_guard lock(state_->mutex);
    state_->sender_gone = true;
}

bool WorkerSender::send(WorkerMessage message) {
    const std::lock_guard lock(state_->mutex);
    if (state_->receiver_gone) return false;
    state_->message = std::move(message);
    return true;
}

WorkerReceiver::WorkerReceiver(std::shared_ptr<WorkerChannelState> state)
    : state_(std::move(state)) {}

WorkerReceiver::~WorkerReceiver() {
    if (!state_) return;
    const std::lock_guard lock(state_->mutex);
    state_->receiver_gone = true;
    state_->message.reset();
}

std::expected<WorkerMessage, ChannelState> WorkerReceiver::try_receive() {
    const std::lock_guard lock(state_->mutex);
    if (state_->message) {
        WorkerMessage message = std::move(*state_->message);
        state_->message.reset();
        return message;
    }
    return std::unexpected(state_->sender_gone ? ChannelState::disconnected : ChannelState::empty);
}

std::pair<WorkerSender, WorkerReceiver> make_worker_channel() {
    auto state = std::make_shared<WorkerChannelState>();
    return {WorkerSender(state), WorkerReceiver(state)};
}

ModelsListed model_list_task(const ConnectionSettings& settings, const std::atomic<bool>& cancel) {
    auto reply = post_local_request(settings, nullptr, &cancel);
    if (!reply) return ModelsListed{std::unexpected(std::move(reply.error()))};
    return ModelsListed{read_model_list(*reply)};
}

AnswerReady chat_task(const ConnectionSettings& settings, const PreparedRequest& request,
                      const std::atomic<bool>& cancel) {
    auto reply = post_local_request(settings, &request, &cancel);
    if (!reply) return AnswerReady{std::unexpected(std::move(reply.error()))};
    return AnswerReady{parse_chat_reply(*reply, request)};
}

WorkerMessage supervise_request(const RequestTask& task, bool chat,
                                const std::atomic<bool>& cancel) {
    // The task runs on this thread; its waits are 40 ms slices that read the
    // flag, so it returns within one slice of a cancel.
    std::optional<WorkerMessage> result;
    bool failed = false;
    try {
        result = task(cancel);
    } catch (...) {
        failed = true;
    }
    if (cancel.load(std::memory_order_relaxed)) return failure_message(chat, kCancelledRunning);
    if (failed) return failure_message(chat, kTaskFailed);
    return std::move(*result);
}

WorkerMessage run_request_worker(ConnectionSettings& settings, const PreparedRequest* request,
                                 const std::atomic<bool>& cancel) {
    const bool chat = request != nullptr;
    WorkerMessage outcome = failure_message(chat, kCancelledBeforeStart);
    if (!cancel.load(std::memory_order_relaxed)) {
        const RequestTask task = [&](const std::atomic<bool>& flag) -> WorkerMessage {
            if (request) return chat_task(settings, *request, flag);
            return model_list_task(settings, flag);
        };
        try {
            outcome = supervise_request(task, chat, cancel);
        } catch (...) {
            settings.api_token.wipe();
            throw;
        }
    }
    settings.api_token.wipe();
    return outcome;
}

void request_thread_main(WorkerSender sender, ConnectionSettings settings,
                         std::optional<PreparedRequest> request, CancelFlag cancel,
                         RepaintRequest repaint) {
    base::set_thread_name(kWorkerThreadName);
    try {
        WorkerMessage message =
            run_request_worker(settings, request ? &*request : nullptr, *cancel);
        sender.send(std::move(message));
    } catch (...) {
        // The worker itself failed: no message; the receiver sees the
        // channel disconnect.
    }
    settings.api_token.wipe();
    {
        // Disconnect before the repaint so the next frame sees the end.
        const WorkerSender finished = std::move(sender);
    }
    try {
        if (repaint) repaint();
    } catch (...) {
    }
}

}  // namespace ts::local_ai
