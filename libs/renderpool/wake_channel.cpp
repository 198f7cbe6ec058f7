/*
 * Wakes one worker through two flags under a mutex. A pending wake-up is used up by the wait that
 * returns it, while closed stays set and ends every later wait.
 */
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

WakeChannel::Wake WakeChannel::wait(std::chrono::nanoseconds idle_for) {
    std::unique_lock lock(mutex_);
    if (!signal_.wait_for(lock, idle_for, [this] { return pending_ || closed_; }))
        return Wake::Idle;
    // Closing wins over a pending wake-up, which is then never delivered.
    if (closed_) return Wake::Closed;
    pending_ = false;
    return Wake::Woken;
}

}  // namespace ts::renderpool
