#include "ui/open_worker/signature_checks.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

SignatureChecks::~SignatureChecks() { stop(); }

SignatureChecks& SignatureChecks::operator=(SignatureChecks&& other) noexcept {
    if (this != &other) {
        stop();
        queue_ = std::move(other.queue_);
        thread_ = std::move(other.thread_);  // joins this one's thread
    }
    return *this;
}

void SignatureChecks::stop() {
    if (!queue_) return;  // moved away
    {
        std::lock_guard guard(queue_->lock);
        queue_->stopped = true;
        drop(*queue_, [](const Entry&) { return true; });
        queue_->shell.reset();
    }
    queue_->wake.notify_all();
    // The thread ends as soon as its check sees the stop; the jthread joins it.
}

void SignatureChecks::start_over(std::vector<SignatureCheck> checks,
                                 std::shared_ptr<ShellContext> shell) {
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
    if (queue.running && superseded(*queue.running)) queue.running->stale->store(true);
}

void SignatureChecks::hand_over(std::vector<Entry> entries, std::shared_ptr<ShellContext> shell,
                                const Superseded& superseded) {
    if (!shell) {
        for (const Entry& entry : entries) engine::read_signature_check(entry.check);
        return;
    }
    {
        std::lock_guard guard(queue_->lock);
        drop(*queue_, superseded);
        queue_->checks.insert(queue_->checks.end(), std::make_move_iterator(entries.begin()),
                              std::make_move_iterator(entries.end()));
        queue_->shell = std::move(shell);
    }
    queue_->wake.notify_one();
    if (thread_.joinable()) return;
    try {
        thread_ = std::jthread([queue = queue_] {
            base::set_thread_name("tessolan-check");
            work(*queue);
        });
    } catch (const std::system_error&) {
        std::deque<Entry> left;
        {
            std::lock_guard guard(queue_->lock);
            left.swap(queue_->checks);
        }
        for (const Entry& entry : left) engine::read_signature_check(entry.check);
    }
}

void SignatureChecks::read_with(CheckReader reader) {
    std::lock_guard guard(queue_->lock);
    queue_->reader = std::move(reader);
}

void SignatureChecks::work(Queue& queue) {
    std::unique_lock guard(queue.lock);
    while (true) {
        queue.wake.wait(guard, [&] { return queue.stopped || !queue.checks.empty(); });
        if (queue.stopped) return;
        queue.running = std::move(queue.checks.front());
        queue.checks.pop_front();
        const Entry entry = *queue.running;
        const CheckReader reader = queue.reader;
        guard.unlock();
        const bool read = reader(entry.check, entry.stale.get());
        guard.lock();
        queue.running.reset();
        if (read && queue.shell) queue.shell->request_repaint();
    }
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
