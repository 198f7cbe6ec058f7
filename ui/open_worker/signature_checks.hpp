#pragma once
// The signature checks a change of the trusted certificates, or a step on a
// signed document, leaves: one of the program's worker threads,
// "tessolan-check", runs them while they wait and wakes the interface after
// each, so the interface never waits for
// one and shows the signatures as pending meanwhile. A newer change makes
// the checks of an older one stale, and a newer step on a document that
// document's older check: they are dropped, the running one stopped.
// Dropping the record stops the thread, and so the check it runs, and waits
// for it: a stopped check stays unread, and nobody reads it once the
// program is closing.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/deferred.hpp"
#include "engine/deferred_views.hpp"
#include "engine/engine.hpp"
#include "renderpool/worker_thread.hpp"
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
    // (headless runs, tests), or when no thread can be had (logged), they
    // run here.
    void start_over(std::vector<SignatureCheck> checks, std::shared_ptr<ShellContext> shell);
    // The same for the check a step on `document` left, in place of that
    // document's older one, after the others left.
    void add(engine::DocumentId document, SignatureCheck check,
             std::shared_ptr<ShellContext> shell);
    // Takes effect from the next check the thread reads.
    void read_with(CheckReader reader);

  private:
    struct Entry {
        SignatureCheck check;
        std::optional<engine::DocumentId> document;  // none for a trust change's
        // Set once a newer check makes this one stale.
        std::shared_ptr<std::atomic<bool>> stale;
    };
    using Superseded = std::function<bool(const Entry&)>;
    struct Queue {
        std::mutex lock;
        std::deque<Entry> checks;
        std::optional<Entry> running;
        std::shared_ptr<ShellContext> shell;
        CheckReader reader = &engine::read_signature_check;
        bool stopped = false;
        bool taking = false;  // a thread takes the checks; it ends once none wait
    };
    void hand_over(std::vector<Entry> entries, std::shared_ptr<ShellContext> shell,
                   const Superseded& superseded);
    static void drop(Queue& queue, const Superseded& superseded);
    static void work(Queue& queue);
    void stop();

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    renderpool::WorkerThread thread_;
};

// Hands the session's check to `checks` when the step just taken left it
// pending; without them it is read here.
void hand_over_signature_check(SignatureChecks* checks, const engine::Session& session,
                               std::shared_ptr<ShellContext> shell);

}  // namespace ts::ui
