#include "ui/automation/control_channel.hpp"

#include <chrono>

namespace ts::ui {

void ControlRequestQueue::send(ControlRequest request) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

std::optional<ControlRequest> ControlRequestQueue::try_receive() {
    const std::lock_guard lock(mutex_);
    if (requests_.empty()) return std::nullopt;
    ControlRequest request = std::move(requests_.front());
    requests_.pop_front();
    return request;
}

double control_clock_seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

ControlChannel::~ControlChannel() {
    if (recording != nullptr) stop_widget_recording(recording);
}

std::future<ControlAnswer> send_control_request(const ControlRequestHandle& handle,
                                                std::string method, nlohmann::json params) {
    ControlRequest request{std::move(method), std::move(params), {}};
    std::future<ControlAnswer> answer = request.reply.get_future();
    handle.requests->send(std::move(request));
    if (const auto gui = handle.gui.lock()) gui->request_repaint();
    return answer;
}

std::pair<std::shared_ptr<ControlChannel>, ControlRequestHandle> install_control_plugin(
    ShellContext& context) {
    auto channel = std::make_shared<ControlChannel>();
    channel->requests = std::make_shared<ControlRequestQueue>();
    channel->queue = std::make_shared<ControlInputQueue>();
    start_widget_recording(context.imgui());
    channel->recording = context.imgui();
    ControlRequestHandle handle{channel->requests, context.weak_from_this()};
    return {std::move(channel), std::move(handle)};
}

}  // namespace ts::ui
