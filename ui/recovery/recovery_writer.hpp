#pragma once
// The autosave's writer: snapshots are written on the thread
// "tessolan-autosave", so that a large document's bytes (and their fsync)
// never hold up a frame. One round of snapshots is written at a time, and
// the removal of a snapshot's files waits behind the writes queued before
// it, so that a late write never brings a removed snapshot back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace ts::ui {

// One document's snapshot: its bytes go to "{key}.pdf", its record to
// "{key}.json".
struct SnapshotWrite {
    engine::DocumentId document = 0;
    RecoveryMeta meta;
    cos::SharedBytes bytes;  // the session's own buffer, shared, not copied
};

// Used from the interface thread; the thread starts with the first queued
// work. Dropping the writer finishes every queued write and removal first.
class RecoveryWriter {
  public:
    RecoveryWriter() = default;
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Work is queued or being done.
    bool busy() const;

    // Queues a round; the caller checks `busy()` first, so that at most one
    // round is ever waiting or being written.
    void write(const RecoveryStore& store, std::vector<SnapshotWrite> snapshots);

    // Deletes the key's files at once, or after the work queued before.
    void remove(const RecoveryStore& store, std::string key);

    // The documents whose snapshot failed since the last call.
    std::vector<engine::DocumentId> take_failed();

    // Called on the writer's thread before each round: tests hold a round
    // there to see what the window does meanwhile.
    std::function<void()> write_hook;

  private:
    struct Round {
        std::vector<SnapshotWrite> snapshots;
        std::function<void()> hook;
    };
    struct Removal {
        std::string key;
    };
    struct Work {
        RecoveryStore store;
        std::variant<Round, Removal> what;
    };

    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Work> queued_;
    bool working_ = false;  // the thread holds work taken from the queue
    bool closing_ = false;
    std::vector<engine::DocumentId> failed_;
    std::jthread thread_;
};

}  // namespace ts::ui
