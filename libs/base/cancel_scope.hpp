#pragma once
// Asking long work on one thread to stop early. Whoever may want the work
// stopped owns a flag; the work's loops read it through `cancel_requested`,
// so the layers between them need not pass it on. Work that sees the flag
// set ends its loops as if they were done; its caller reports the result as
// cancelled.
#include <atomic>

namespace ts::base {

// Makes `flag` (none: nothing cancels) the calling thread's cancel flag for
// the scope's life; the previous flag comes back at its end.
class CancelScope {
  public:
    explicit CancelScope(const std::atomic<bool>* flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

  private:
    const std::atomic<bool>* previous_;
};

// Whether the calling thread's cancel flag is set.
bool cancel_requested();

}  // namespace ts::base
