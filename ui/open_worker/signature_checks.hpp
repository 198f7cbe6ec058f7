#pragma once
// The signature checks a change of the trusted certificates leaves: a
// thread of their own, "tessolan-check", runs them and wakes the interface
// after each, so the interface never waits for one and shows the signatures
// as pending meanwhile. A newer change makes the checks of an older one
// stale: they are dropped, the running one stopped. Dropping the record
// stops the thread, and so the check it runs: a stopped check stays unread,
// and nobody reads it once the program is closing.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/deferred.hpp"
#include "engine/deferred_views.hpp"
#include "sign/signature_info.hpp"

namespace ts::ui {

class ShellContext;

using SignatureCheck = engine::Deferred<std::vector<sign::SignatureInfo>>;
// What reads a check on the thread, ending early once `stop` is set; tests
// put one in that waits.
using CheckReader = std::function<bool(const SignatureCheck&, const std::atomic<bool>* stop)>;

class SignatureChecks {
  public:
    SignatureChecks() = default;
    ~SignatureChecks();
    SignatureChecks(SignatureChecks&&) noexcept = default;
    SignatureChecks& operator=(SignatureChecks&& other) noexcept;

    // Hands over the checks of the latest change of the trusted list, in
    // place of any left; `shell` is woken after each. Without a shell
    // (headless runs, tests), or when no thread can start, they run here.
    void start_over(std::vector<SignatureCheck> checks, std::shared_ptr<ShellContext> shell);
    // The same for one more check, after those left.
    void add(SignatureCheck check, std::shared_ptr<ShellContext> shell);
    // Takes effect from the next check the thread reads.
    void read_with(CheckReader reader);

  private:
    struct Queue {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<SignatureCheck> checks;
        // Set for the checks handed over together when newer ones come.
        std::shared_ptr<std::atomic<bool>> stale = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<ShellContext> shell;
        CheckReader reader = &engine::read_signature_check;
        bool stopped = false;
    };
    void hand_over(std::vector<SignatureCheck> checks, std::shared_ptr<ShellContext> shell,
                   bool in_place);
    static void work(Queue& queue);
    void stop();

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::jthread thread_;
};

}  // namespace ts::ui
