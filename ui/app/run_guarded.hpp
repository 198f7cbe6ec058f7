#pragma once
// Work on a user's files that must not take the interface down: a fault
// becomes a notice.
#include <exception>
#include <string>

namespace ts::ui {

struct App;

// The notice "That didn't work: an internal error stopped it ({m})."
void notice_internal_error(App& app, std::exception_ptr panic);

template <typename Work>
void run_guarded(App& app, Work&& work) {
    try {
        work();
    } catch (...) {
        notice_internal_error(app, std::current_exception());
    }
}

}  // namespace ts::ui
