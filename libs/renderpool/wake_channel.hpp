#pragma once
// The wake-up signal of one idle render worker: holds at most one pending
// wake-up (a second one before the worker looks is dropped), and closing it
// ends the worker.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ts::renderpool {

class WakeChannel {
  public:
    void send();
    void close();
    enum class Wake : std::uint8_t { Woken, Closed, Idle };
    // Blocks until a wake-up arrives, the channel is closed, or `idle_for`
    // has passed without either.
    Wake wait(std::chrono::nanoseconds idle_for);

  private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool pending_ = false;
    bool closed_ = false;
};

}  // namespace ts::renderpool
