#pragma once
// What the program does with the recovery folder: the start-up offer, the
// autosave of changed documents once a minute, and forgetting snapshots
// when their documents are saved, closed or reloaded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_state.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace ts::ui {

// Claims this instance's lock, then takes as candidates the snapshots no
// live instance owns; the store becomes the program's.
void load_recovery_candidates(RecoveryState& recovery, RecoveryStore store);

// Hands every document changed since its last snapshot to the writer, which
// writes it on its own thread; skipped while the writer is still at work.
// The documents of an earlier round that failed count as changed again.
void autosave_dirty_documents(RecoveryState& recovery, engine::Engine& engine);

// The program is being stopped by the system (a stop signal, the session
// ending) with unsaved changes: the changes since the last autosave are
// snapshotted now (waiting up to a few seconds for a round under way), and
// the folder notes that this instance was stopped, for the next start to say.
void keep_recovery_for_stop(RecoveryState& recovery, engine::Engine& engine);

// A snapshot opened as `document`: it keeps its key and its file, and counts
// as changed but already snapshotted.
void record_recovery_entry(RecoveryState& recovery, engine::Engine& engine, std::uint64_t document,
                           const RecoveryMeta& meta);

// The document was saved, closed or reloaded: its snapshot goes.
void discard_recovery_snapshot(RecoveryState& recovery, std::uint64_t document);

// On the way out with nothing unsaved: every snapshot of this run goes.
void clear_recovery_when_clean(RecoveryState& recovery, bool any_tab_unsaved);

// The Recovery dialog's two answers, for the candidates with these keys: the
// chosen candidates leave the offer, to be opened by the caller.
std::vector<RecoveryMeta> take_chosen_candidates(RecoveryState& recovery,
                                                 const std::vector<std::string>& keys);
void discard_all_recovery_snapshots(RecoveryState& recovery, const std::vector<std::string>& keys);

}  // namespace ts::ui
