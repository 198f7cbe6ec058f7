#pragma once
// How a render pool tells its owner that a result waits for the poll: the
// owner sets it from its own thread while workers run, and a worker calls it
// after each result it stores, so that the owner may sleep instead of
// polling every frame.
#include <functional>
#include <mutex>

namespace ts::renderpool {

class ResultWaker {
  public:
    void set(std::function<void()> wake);
    bool is_set();
    // Any thread; nothing until set.
    void wake();

  private:
    std::mutex mutex_;
    std::function<void()> wake_;
};

}  // namespace ts::renderpool
