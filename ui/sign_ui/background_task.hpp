#pragma once
// One piece of signing work on a thread of its own: the thread leaves its
// answer in a shared slot and asks for a repaint, and the frame takes the
// answer when it is there. The thread owns everything it works on, so the
// frame may drop the task (a dialog cancelled) while it still runs.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "renderpool/worker_thread.hpp"

namespace ts::ui {

template <class Answer>
class BackgroundTask {
  public:
    // `synchronous` runs the work in the call (headless runs and tests).
    // Fails only when no thread can be started.
    static std::expected<BackgroundTask, std::string> start(std::function<Answer()> work,
                                                            std::function<void()> repaint,
                                                            bool synchronous) {
        BackgroundTask task;
        task.slot_ = std::make_shared<Slot>();
        if (synchronous) {
            task.slot_->answer = work();
            return task;
        }
        // The program's end waits for it only so long
        // (renderpool::join_worker_threads).
        auto work_held = std::make_shared<std::function<Answer()>>(std::move(work));
        auto started = renderpool::start_worker_thread(
            "tessolan-sign", [work_held, repaint = std::move(repaint), slot = task.slot_] {
                Answer answer = (*work_held)();
                *work_held = nullptr;  // what it captured (keys, passwords) goes first
                {
                    const std::lock_guard guard(slot->lock);
                    slot->answer = std::move(answer);
                }
                if (repaint) repaint();
            });
        if (!started) return std::unexpected(started.error());
        return task;
    }

    // The answer once, when the work has finished.
    std::optional<Answer> take() {
        if (!slot_) return std::nullopt;
        const std::lock_guard guard(slot_->lock);
        return std::exchange(slot_->answer, std::nullopt);
    }

  private:
    struct Slot {
        std::mutex lock;
        std::optional<Answer> answer;
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace ts::ui
