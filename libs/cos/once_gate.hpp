#pragma once
// Runs a step at most once among threads, as std::call_once does, but
// without its system call: glibc's once wakes waiters through the kernel
// every time a flag is first passed, and a document's memos are each set up
// once per open. A step that throws leaves the gate closed, so the next
// caller runs it again.
#include <atomic>
#include <mutex>
#include <utility>

namespace ts::cos {

class OnceGate {
  public:
    // Whether the step ran to its end; what it wrote is then visible.
    bool passed() const { return passed_.load(std::memory_order_acquire); }

    // Runs `step` unless it ran to its end before; a caller that comes
    // while another runs it waits for it.
    template <class Step>
    void run(Step&& step) {
        if (passed()) return;
        std::lock_guard lock(mutex_);
        if (passed_.load(std::memory_order_relaxed)) return;
        std::forward<Step>(step)();
        passed_.store(true, std::memory_order_release);
    }

  private:
    std::mutex mutex_;
    std::atomic<bool> passed_{false};
};

}  // namespace ts::cos
