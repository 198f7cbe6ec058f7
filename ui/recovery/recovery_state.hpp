#pragma once
// Crash recovery: the snapshot folder (none without a profile folder), the
// snapshots on offer, newest first, the key of each document snapshotted,
// when the last autosave ran, and the writer of the snapshots.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"
#include "ui/recovery/recovery_writer.hpp"

namespace ts::ui {

// The Recovery dialog's answer for every snapshot on offer.
enum class RecoveryChoice : std::uint8_t { Discard, Recover };

struct RecoveryState {
    std::optional<RecoveryStore> store;
    std::vector<RecoveryMeta> candidates;
    // The instance that wrote them was stopped by the system (a stop signal,
    // the session ending), not by a crash.
    bool stopped_by_signal = false;
    std::map<engine::DocumentId, std::string> keys;
    double last_autosave_time = 0;
    std::unique_ptr<RecoveryWriter> writer = std::make_unique<RecoveryWriter>();
    std::optional<RecoveryChoice> choice;  // the Recovery dialog's answer of this frame
};

}  // namespace ts::ui
