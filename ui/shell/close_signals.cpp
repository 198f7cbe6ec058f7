/*
 * Turns three signals into two flags: one is cleared when it is taken, the other stays set for the
 * rest of the run.
 */
#include "ui/shell/close_signals.hpp"

#include <atomic>
#include <csignal>

namespace ts::ui {

namespace {

std::atomic<bool> close_signal{false};
std::atomic<bool> any_signal{false};
// A signal handler may touch these atomics only because they are lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);

void on_signal(int) {
    close_signal.store(true, std::memory_order_relaxed);
    any_signal.store(true, std::memory_order_relaxed);
}

}  // namespace

void install_close_signals() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Reading and clearing in one step loses no signal that arrives in between.
bool take_close_signal() { return close_signal.exchange(false, std::memory_order_relaxed); }

bool stop_signalled() { return any_signal.load(std::memory_order_relaxed); }

}  // namespace ts::ui
