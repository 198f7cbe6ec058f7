#include "ui/open_worker/signature_checks.hpp"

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
        queue_->stale->store(true);
        queue_->checks.clear();
        queue_->shell.reset();
    }
    queue_->wake.notify_all();
    // The thread ends as soon as its check sees the stop; the jthread joins it.
}

void SignatureChecks::start_over(std::vector<SignatureCheck> checks,
                                 std::shared_ptr<ShellContext> shell) {
    hand_over(std::move(checks), std::move(shell), true);
}

void SignatureChecks::add(SignatureCheck check, std::shared_ptr<ShellContext> shell) {
    hand_over({std::move(check)}, std::move(shell), false);
}

void SignatureChecks::hand_over(std::vector<SignatureCheck> checks,
                                std::shared_ptr<ShellContext> shell, bool in_place) {
    if (!shell) {
        for (const SignatureCheck& check : checks) engine::read_signature_check(check);
        return;
    }
    {
        std::lock_guard guard(queue_->lock);
        if (in_place) {
            queue_->stale->store(true);
            queue_->stale = std::make_shared<std::atomic<bool>>(false);
            queue_->checks.clear();
        }
        queue_->checks.insert(queue_->checks.end(), std::make_move_iterator(checks.begin()),
                              std::make_move_iterator(checks.end()));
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
        std::deque<SignatureCheck> left;
        {
            std::lock_guard guard(queue_->lock);
            left.swap(queue_->checks);
        }
        for (const SignatureCheck& check : left) engine::read_signature_check(check);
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
        const SignatureCheck check = std::move(queue.checks.front());
        queue.checks.pop_front();
        const std::shared_ptr<std::atomic<bool>> stale = queue.stale;
        const CheckReader reader = queue.reader;
        guard.unlock();
        const bool read = reader(check, stale.get());
        guard.lock();
        if (read && queue.shell) queue.shell->request_repaint();
    }
}

}  // namespace ts::ui
