#include "renderpool/result_waker.hpp"

#include <utility>

namespace ts::renderpool {

void ResultWaker::set(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

bool ResultWaker::is_set() {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(wake_);
}

// Called under the lock, so that a waker being replaced is never called
// after set() returned; wakers only signal and never call back into the pool.
void ResultWaker::wake() {
    std::lock_guard lock(mutex_);
    if (wake_) wake_();
}

}  // namespace ts::renderpool
