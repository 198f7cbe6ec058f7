#pragma once
// An unbounded channel between two threads: a send never blocks and fails
// only when the receiving end has gone; a receive waits, with or without a
// deadline, and reports a channel whose every sender has gone.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace ts::js {

template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> queue;
    int senders = 1;
    bool receiver_alive = true;
};

template <typename T>
class ChannelSender {
  public:
    explicit ChannelSender(std::shared_ptr<ChannelState<T>> state) : state_(std::move(state)) {}
    ChannelSender(ChannelSender&& other) noexcept = default;
    ChannelSender& operator=(ChannelSender&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ChannelSender(const ChannelSender&) = delete;
    ChannelSender& operator=(const ChannelSender&) = delete;
    ~ChannelSender() { release(); }

    ChannelSender clone() const {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
        return ChannelSender(state_);
    }

    // False when the receiver has gone; the value is dropped then.
    bool send(T value) const {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive) return false;
        state_->queue.push_back(std::move(value));
        state_->ready.notify_one();
        return true;
    }

  private:
    void release() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        --state_->senders;
        state_->ready.notify_all();
        state_.reset();
    }
    std::shared_ptr<ChannelState<T>> state_;
};

enum class ReceiveStatus : std::uint8_t { Value, Closed, TimedOut };

template <typename T>
class ChannelReceiver {
  public:
    explicit ChannelReceiver(std::shared_ptr<ChannelState<T>> state) : state_(std::move(state)) {}
    ChannelReceiver(ChannelReceiver&&) noexcept = default;
    ChannelReceiver& operator=(ChannelReceiver&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ChannelReceiver(const ChannelReceiver&) = delete;
    ChannelReceiver& operator=(const ChannelReceiver&) = delete;
    ~ChannelReceiver() { release(); }

    // Waits for the next value and moves it into out; without a deadline,
    // as long as a sender is left.
    ReceiveStatus receive(std::optional<std::chrono::steady_clock::time_point> deadline,
                          std::optional<T>& out) {
        out.reset();
        std::unique_lock lock(state_->mutex);
        const auto has_news = [&] { return !state_->queue.empty() || state_->senders == 0; };
        if (deadline) {
            if (!state_->ready.wait_until(lock, *deadline, has_news))
                return ReceiveStatus::TimedOut;
        } else {
            state_->ready.wait(lock, has_news);
        }
        if (state_->queue.empty()) return ReceiveStatus::Closed;
        out.emplace(std::move(state_->queue.front()));
        state_->queue.pop_front();
        return ReceiveStatus::Value;
    }

  private:
    void release() {
        if (!state_) return;
        std::deque<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            dropped.swap(state_->queue);
        }
        state_.reset();
    }
    std::shared_ptr<ChannelState<T>> state_;
};

template <typename T>
std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel() {
    auto state = std::make_shared<ChannelState<T>>();
    return {ChannelSender<T>(state), ChannelReceiver<T>(state)};
}

}  // namespace ts::js
