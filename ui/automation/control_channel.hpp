#pragma once
// The automation channel: requests of a method and JSON parameters, each
// answered once through its own reply; answers that wait for frames or a
// screenshot; the record the App holds while the control plug-in is
// installed.
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/automation/control_input.hpp"

namespace ts::ui {

using ControlAnswer = std::expected<nlohmann::json, std::string>;

struct ControlRequest {
    std::string method;
    nlohmann::json params;
    std::promise<ControlAnswer> reply;
};

// Many senders, one receiver (the interface thread), never blocking.
class ControlRequestQueue {
  public:
    void send(ControlRequest request);
    std::optional<ControlRequest> try_receive();

  private:
    std::mutex mutex_;
    std::deque<ControlRequest> requests_;
};

struct ScreenRegion {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points
};

namespace control_outcome {
struct Ready {
    ControlAnswer answer;
};
struct AfterFrames {
    std::uint32_t frames = 0;
    nlohmann::json value;
};
struct Screenshot {
    std::optional<ScreenRegion> region;
};
struct Failed {
    std::string text;
};
}  // namespace control_outcome

using ControlOutcome = std::variant<control_outcome::Ready, control_outcome::AfterFrames,
                                    control_outcome::Screenshot, control_outcome::Failed>;

struct FrameWait {
    std::uint64_t target = 0;
    nlohmann::json value;
};
struct ScreenshotWait {
    std::uint64_t number = 0;
    std::optional<ScreenRegion> region;
};

struct PendingAnswer {
    std::promise<ControlAnswer> reply;
    std::variant<FrameWait, ScreenshotWait> wait;
    double started = 0.0;  // seconds of the channel's clock
};

// Seconds of a monotonic clock.
double control_clock_seconds();

struct ControlChannel {
    ControlChannel() = default;
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;
    // Recording the widget tree ends with the channel.
    ~ControlChannel();

    std::shared_ptr<ControlRequestQueue> requests;
    std::vector<PendingAnswer> pending;
    std::shared_ptr<ControlInputQueue> queue;
    std::uint64_t next_screenshot = 1;
    std::function<double()> clock = control_clock_seconds;
    ImGuiContext* recording = nullptr;
};

// What a listener would hold: the sending end and a way to wake the window.
struct ControlRequestHandle {
    std::shared_ptr<ControlRequestQueue> requests;
    std::weak_ptr<ShellContext> gui;
};

// Sends one request and wakes the window; the answer comes on the future.
std::future<ControlAnswer> send_control_request(const ControlRequestHandle& handle,
                                                std::string method, nlohmann::json params);

// Sets up the plug-in "tessolan-control" on the context: the shared input
// queue, widget recording, the request channel.
std::pair<std::shared_ptr<ControlChannel>, ControlRequestHandle> install_control_plugin(
    ShellContext& context);

}  // namespace ts::ui
