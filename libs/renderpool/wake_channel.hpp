#pragma once
// The wake-up signal of one idle render worker: holds at most one pending
// wake-up (a second one before the worker looks is dropped), and closing it
// ends the worker.
#include <condition_variable>
#include <mutex>

namespace ts::renderpool {

class WakeChannel {
  public:
    void send();
    void close();
    // Blocks until a wake-up arrives (true) or the channel is closed (false).
    bool wait();

  private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool pending_ = false;
    bool closed_ = false;
};

}  // namespace ts::renderpool
