#pragma once
// Work on a user's files that must not take the interface down: a fault
// becomes a notice.
#include <exception>
#include <string>

namespace ts::ui {

struct NoticeState;

// The notice "That didn't work: an internal error stopped it ({m})."
void notice_internal_error(NoticeState& notice, std::exception_ptr panic);

template <typename Work>
void run_guarded(NoticeState& notice, Work&& work) {
    try {
        work();
    } catch (...) {
        notice_internal_error(notice, std::current_exception());
    }
}

}  // namespace ts::ui
