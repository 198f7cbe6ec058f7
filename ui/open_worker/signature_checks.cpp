/*
 * Reads signature checks on a worker thread so that the interface need not wait for them. New
 * checks become entries that hand_over queues after dropping those they supersede, and work reads
 * them one by one until none is left. The lock guards the queue's state, including taking, which
 * tells whether a thread is on the queue or a new one must be started. The thread shares ownership
 * of the queue, so moving the record leaves it undisturbed. Without a shell or a thread, the
 * caller reads the checks itself.
 */
#include "ui/open_worker/signature_checks.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

SignatureChecks::~SignatureChecks() { stop(); }

SignatureChecks& SignatureChecks::operator=(SignatureChecks&& other) noexcept {
    if (this != &other) {
        // The old queue must be stopped before it is replaced, as nothing could reach it to stop
        // its thread afterwards.
        stop();
        queue_ = std::move(other.queue_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void SignatureChecks::stop() {
    if (!queue_) return;  // moved away
    {
        // The lock is held only for this block: work takes it again after its read, so waiting for
        // the thread with it held would never end.
        std::lock_guard guard(queue_->lock);
        queue_->stopped = true;
        drop(*queue_, [](const Entry&) { return true; });
        queue_->shell.reset();
    }
    // The thread ends as soon as its check sees the stop.
    thread_.wait();
}

void SignatureChecks::start_over(std::vector<SignatureCheck> checks,
                                 std::shared_ptr<ShellContext> shell) {
    // One flag serves the whole batch, since a trust change supersedes all of it together.
    const auto stale = std::make_shared<std::atomic<bool>>(false);
    std::vector<Entry> entries;
    for (SignatureCheck& check : checks) entries.push_back({std::move(check), std::nullopt, stale});
    hand_over(std::move(entries), std::move(shell), [](const Entry&) { return true; });
}

void SignatureChecks::add(engine::DocumentId document, SignatureCheck check,
                          std::shared_ptr<ShellContext> shell) {
    {
        // A step that left the check it found (one refused) hands over one
        // the thread has already.
        std::lock_guard guard(queue_->lock);
        const auto same = [&](const Entry& entry) { return entry.check.same_reading(check); };
        if ((queue_->running && same(*queue_->running)) ||
            std::ranges::any_of(queue_->checks, same))
            return;
    }
    std::vector<Entry> entries;
    entries.push_back({std::move(check), document, std::make_shared<std::atomic<bool>>(false)});
    hand_over(std::move(entries), std::move(shell),
              [document](const Entry& entry) { return entry.document == document; });
}

void SignatureChecks::drop(Queue& queue, const Superseded& superseded) {
    std::erase_if(queue.checks, superseded);
    // The running entry has left the deque and can't be erased; its flag asks the reader to end
    // early.
    if (queue.running && superseded(*queue.running)) queue.running->stale->store(true);
}

void SignatureChecks::hand_over(std::vector<Entry> entries, std::shared_ptr<ShellContext> shell,
                                const Superseded& superseded) {
    if (!shell) {
        for (const Entry& entry : entries) engine::read_signature_check(entry.check);
        return;
    }
    bool start = false;
    {
        std::lock_guard guard(queue_->lock);
        drop(*queue_, superseded);
        queue_->checks.insert(queue_->checks.end(), std::make_move_iterator(entries.begin()),
                              std::make_move_iterator(entries.end()));
        queue_->shell = std::move(shell);
        // If taking was already true, the thread at work will find the new entries: it clears the
        // flag under the same lock under which it saw the queue empty.
        start = !std::exchange(queue_->taking, true);
    }
    if (!start) return;
    auto thread =
        renderpool::start_worker_thread("tessolan-check", [queue = queue_] { work(*queue); });
    if (thread) {
        thread_ = std::move(*thread);
        return;
    }
    base::logf(base::LogLevel::warn, "tessolan::threads",
               "signature checks read on the interface thread: {}", thread.error());
    std::deque<Entry> left;
    {
        // Everything waiting is taken back, and taking is cleared so that the next hand-over tries
        // for a thread again.
        std::lock_guard guard(queue_->lock);
        left.swap(queue_->checks);
        queue_->taking = false;
    }
    for (const Entry& entry : left) engine::read_signature_check(entry.check);
}

void SignatureChecks::read_with(CheckReader reader) {
    std::lock_guard guard(queue_->lock);
    queue_->reader = std::move(reader);
}

void SignatureChecks::work(Queue& queue) {
    std::unique_lock guard(queue.lock);
    while (!queue.stopped && !queue.checks.empty()) {
        queue.running = std::move(queue.checks.front());
        queue.checks.pop_front();
        // Copied so that the read can run unlocked. The copy shares the stale flag, so drop still
        // reaches it through running.
        const Entry entry = *queue.running;
        const CheckReader reader = queue.reader;
        guard.unlock();
        const bool read = reader(entry.check, entry.stale.get());
        guard.lock();
        queue.running.reset();
        if (read && queue.shell) queue.shell->request_repaint();
    }
    queue.taking = false;
}

void hand_over_signature_check(SignatureChecks* checks, const engine::Session& session,
                               std::shared_ptr<ShellContext> shell) {
    if (session.signatures.ready()) return;
    if (checks) {
        checks->add(session.id, session.signatures, std::move(shell));
    } else {
        engine::read_signature_check(session.signatures);
    }
}

}  // namespace ts::ui
