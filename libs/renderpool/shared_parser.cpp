/*
 * Retires a pool's shared document and lends a document's lock for bounded waits. Retiring and
 * unlocking change state under a mutex and notify after releasing it, so a woken thread need not
 * wait for the notifier.
 */
#include "renderpool/shared_parser.hpp"

namespace ts::renderpool {

namespace {

void retire_locked(SharedParser& parser) {
    parser.valid->store(false);
    parser.document.reset();
    // A second retirement keeps what the first recorded: Retired counts as ready, while Building
    // or RetiredBeforeReady gives RetiredBeforeReady.
    const bool was_ready =
        parser.state == SharedParser::State::Ready || parser.state == SharedParser::State::Retired;
    parser.state =
        was_ready ? SharedParser::State::Retired : SharedParser::State::RetiredBeforeReady;
}

}  // namespace

bool DocumentLock::try_lock_for(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // Even a zero wait takes a free lock, as the condition is tested first.
    if (!released_.wait_for(lock, wait, [this] { return !held_; })) return false;
    held_ = true;
    return true;
}

void DocumentLock::unlock() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_one();
}

void retire_shared_parser(SharedParser& parser) {
    {
        std::lock_guard lock(parser.mutex);
        retire_locked(parser);
    }
    parser.changed.notify_all();
}

void mark_open_overdue(SharedParser& parser) {
    std::lock_guard lock(parser.mutex);
    if (parser.state == SharedParser::State::Building) parser.build_overdue = true;
}

}  // namespace ts::renderpool
