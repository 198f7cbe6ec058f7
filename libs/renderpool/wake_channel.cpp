#include "renderpool/wake_channel.hpp"

namespace ts::renderpool {

void WakeChannel::send() {
    {
        std::lock_guard lock(mutex_);
        if (pending_ || closed_) return;
        pending_ = true;
    }
    signal_.notify_one();
}

void WakeChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    signal_.notify_all();
}

bool WakeChannel::wait() {
    std::unique_lock lock(mutex_);
    signal_.wait(lock, [this] { return pending_ || closed_; });
    if (closed_) return false;
    pending_ = false;
    return true;
}

}  // namespace ts::renderpool
