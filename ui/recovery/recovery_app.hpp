#pragma once
// What the application does with the recovery folder: the start-up offer,
// the autosave of changed documents once a minute, and forgetting snapshots
// when their documents are saved, closed or reloaded.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace ts::ui {

struct App;

// Claims this instance's lock, then offers the snapshots no live instance
// owns through the Recovery dialog; the store becomes the App's.
void load_recovery_candidates(App& app, RecoveryStore store);

// Snapshots every document changed since its last snapshot.
void autosave_dirty_documents(App& app);

// A snapshot opened as `document`: it keeps its key and its file, and counts
// as changed but already snapshotted.
void record_recovery_entry(App& app, std::uint64_t document, const RecoveryMeta& meta);

// The document was saved, closed or reloaded: its snapshot goes.
void discard_recovery_snapshot(App& app, std::uint64_t document);

// On the way out with nothing unsaved: every snapshot of this run goes.
void clear_recovery_when_clean(App& app);

// The Recovery dialog's two answers, for the candidates with these keys.
void recover_chosen_documents(App& app, const std::vector<std::string>& keys);
void discard_all_recovery_snapshots(App& app, const std::vector<std::string>& keys);

}  // namespace ts::ui
