/*
 * Runs snapshot writes and file removals one at a time on a thread that starts with the first
 * round. `write` and `remove` put work at the back of a queue, `run` takes it from the front, and
 * documents whose write failed gather in a list that `take_failed` empties. One mutex guards the
 * queue, the two flags and that list; it is not held while files are written or removed, so
 * callers are not kept waiting by the disk. On destruction the thread leaves its loop only once
 * the queue is empty.
 */
#include "ui/recovery/recovery_writer.hpp"

#include <optional>
#include <system_error>
#include <utility>

#include "base/log.hpp"
#include "base/thread_name.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::recovery";

// Writes the round's snapshots in order; the documents that failed.
std::vector<engine::DocumentId> write_round(const RecoveryStore& store,
                                            const std::vector<SnapshotWrite>& snapshots) {
    static const cos::Bytes kNoBytes;
    std::vector<engine::DocumentId> failed;
    for (const SnapshotWrite& snapshot : snapshots) {
        // A snapshot with null bytes is passed on as an empty buffer, not skipped.
        const cos::Bytes& bytes = snapshot.bytes ? *snapshot.bytes : kNoBytes;
        // A failure is logged and noted, and the loop goes on, so one bad document does not cost
        // the others their snapshots.
        if (auto written = write_recovery_snapshot(store, snapshot.meta, bytes); !written) {
            base::logf(base::LogLevel::warn, kTarget, "autosave failed: {}: {}", snapshot.meta.name,
                       written.error());
            failed.push_back(snapshot.document);
        } else {
            base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} written ({} bytes)",
                       snapshot.meta.name, bytes.size());
        }
    }
    return failed;
}

}  // namespace

RecoveryWriter::~RecoveryWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so the thread cannot test its wait condition, miss the change and
        // then sleep through the notification.
        closing_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool RecoveryWriter::busy() const {
    const std::lock_guard lock(mutex_);
    return working_ || !queued_.empty();
}

void RecoveryWriter::write(const RecoveryStore& store, std::vector<SnapshotWrite> snapshots) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::jthread([this] { run(); });
        } catch (const std::system_error& error) {
            // Without the thread the round fails and is tried again at the
            // next autosave.
            base::logf(base::LogLevel::warn, kTarget, "autosave failed: {}",
                       error.code().message());
            const std::lock_guard lock(mutex_);
            for (const SnapshotWrite& snapshot : snapshots) failed_.push_back(snapshot.document);
            return;
        }
    }
    const std::lock_guard lock(mutex_);
    queued_.push_back(Work{store, Round{std::move(snapshots), write_hook}});
    wake_.notify_one();
}

void RecoveryWriter::remove(const RecoveryStore& store, std::string key) {
    {
        const std::lock_guard lock(mutex_);
        // `run` pops an item before it writes it, so an empty queue alone does not mean idle;
        // `working_` covers the item in hand.
        if (working_ || !queued_.empty()) {
            queued_.push_back(Work{store, Removal{std::move(key)}});
            wake_.notify_one();
            return;
        }
    }
    // Nothing is being written, and only this thread queues work.
    remove_recovery_files(store, key);
}

std::vector<engine::DocumentId> RecoveryWriter::take_failed() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failed_, {});
}

void RecoveryWriter::run() {
    base::set_thread_name("tessolan-autosave");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || !queued_.empty(); });
        // An empty queue here means the writer is closing. While work remains the loop carries on
        // even with `closing_` set.
        if (queued_.empty()) return;
        std::optional<Work> work(std::move(queued_.front()));
        queued_.pop_front();
        working_ = true;
        lock.unlock();
        std::vector<engine::DocumentId> failed;
        if (auto* round = std::get_if<Round>(&work->what)) {
            if (round->hook) round->hook();
            failed = write_round(work->store, round->snapshots);
        } else {
            remove_recovery_files(work->store, std::get<Removal>(work->what).key);
        }
        // The store's copy goes before the writer counts as idle, so that
        // dropping the program's store then releases the lock.
        work.reset();
        lock.lock();
        working_ = false;
        // Added under the same lock that clears `working_`, so whoever sees `busy()` turn false
        // also finds this round's failures in `take_failed`.
        failed_.insert(failed_.end(), failed.begin(), failed.end());
    }
}

}  // namespace ts::ui
