/*
 * Keeps the snapshots in the recovery folder in step with the documents open in the engine.
 * RecoveryState is what the functions share: the candidates on offer, the snapshot key of each
 * document, the store and the writer. load_recovery_candidates comes first, as it sets the store;
 * without a store nothing is written to or removed from the folder. After that autosaves pass
 * changed documents to the writer in rounds, and a document keeps its key until its snapshot is
 * discarded or the program leaves with nothing unsaved.
 */
#include "ui/recovery/recovery_app.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/revert.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::recovery";

// A clock set before 1970 counts as 0: the negative number would turn into a huge unsigned one.
std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

// The engine counts a document as snapshotted when it hands it out; a write
// that failed must be tried again at the next autosave, not after the next
// edit, or the newest changes are in no snapshot.
void mark_unwritten(engine::Engine& engine, engine::DocumentId id) {
    // With an edit count of 7 the recovery count becomes 6, so the two differ and the document
    // counts as changed again. A document closed in the meantime has no session and is passed
    // over.
    if (engine::Session* session = engine::find_session(engine, id))
        session->recovery_count = session->edit_count - 1;
}

bool listed(const std::vector<std::string>& keys, const std::string& key) {
    return std::ranges::find(keys, key) != keys.end();
}

void drop_candidates(RecoveryState& recovery, const std::vector<std::string>& keys) {
    std::erase_if(recovery.candidates,
                  [&](const RecoveryMeta& meta) { return listed(keys, meta.key); });
}

}  // namespace

// The note beside the snapshots that the instance holding `lock` was stopped.
std::filesystem::path stop_note(const RecoveryStore& store, std::string_view lock) {
    // Both the stop and the next start build the name here, since one has to find what the other
    // wrote.
    return store.folder / (std::string(lock) + ".stopped");
}

void load_recovery_candidates(RecoveryState& recovery, RecoveryStore store) {
    // Our own lock exists before the folder is read.
    store.lock_name();
    recovery.candidates = scan_recovery_folder(store);
    for (const RecoveryMeta& meta : recovery.candidates) {
        base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} found", meta.name);
        if (!meta.instance) continue;
        std::error_code error;
        // True just when a note was there and is now gone, so a stop is reported at one start
        // only. With several snapshots of the same instance the first removes the note and the
        // flag stays set for the rest. A failed removal counts as no note.
        if (std::filesystem::remove(stop_note(store, *meta.instance), error))
            recovery.stopped_by_signal = true;
    }
    // Moved last, because the loop above still needs the folder.
    recovery.store = std::move(store);
}

void keep_recovery_for_stop(RecoveryState& recovery, engine::Engine& engine) {
    if (!recovery.store) return;
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // autosave_dirty_documents returns without a snapshot while the writer is busy, so the round
    // under way gets its chance to end first. The deadline keeps the stop from hanging on it.
    while (recovery.writer->busy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    autosave_dirty_documents(recovery, engine);
    const std::optional<std::string> lock = recovery.store->lock_name();
    if (!lock) return;
    // Opening the stream creates the file; it stays empty, as its existence is the whole message.
    std::ofstream note(stop_note(*recovery.store, *lock));
    base::logf(base::LogLevel::info, kTarget,
               "stopped by the system with unsaved changes: their recovery data is saved");
}

void autosave_dirty_documents(RecoveryState& recovery, engine::Engine& engine) {
    if (!recovery.store) return;
    // Done before the busy check: the marks are kept in the sessions, so they outlast an autosave
    // that is skipped.
    for (const engine::DocumentId id : recovery.writer->take_failed()) mark_unwritten(engine, id);
    // One round at a time: while the writer is still at work this autosave
    // is skipped, and its changes go into the next round.
    if (recovery.writer->busy()) return;
    const RecoveryStore& store = *recovery.store;
    std::vector<SnapshotWrite> round;
    // Taking the documents marks them as snapshotted, so this must come after the busy check;
    // otherwise a skipped round would lose their changes.
    for (engine::RecoveryCandidate& document : engine::take_recovery_candidates(engine)) {
        const std::size_t size = document.bytes ? document.bytes->size() : 0;
        if (size > kSnapshotLimit) {
            // It could never be read back; the next change tries again.
            base::logf(base::LogLevel::warn, kTarget,
                       "autosave skipped {}: {} bytes is more than a snapshot can hold",
                       document.file_name, size);
            continue;
        }
        // The key is made at the first snapshot and reused afterwards, so a later one replaces the
        // earlier. Document 3 of process 4321 at second 1700000000 gets "1700000000-4321-3"; time
        // and process id keep the keys of different runs apart.
        auto [entry, added] = recovery.keys.try_emplace(document.id);
        if (added) entry->second = fmt::format("{}-{}-{}", now_seconds(), ::getpid(), document.id);
        RecoveryMeta meta{entry->second, document.file_name, document.file_path,
                          now_seconds(), document.encrypted, store.lock_name()};
        round.push_back(SnapshotWrite{document.id, std::move(meta), std::move(document.bytes)});
    }
    if (!round.empty()) recovery.writer->write(store, std::move(round));
}

// The edit count goes up first and the recovery count is then set equal, say both to 1 for a fresh
// session: unsaved for the user, yet nothing new for the next autosave. Whether the document is
// encrypted is asked of the opened document, not taken from the old metadata.
void record_recovery_entry(RecoveryState& recovery, engine::Engine& engine, std::uint64_t document,
                           const RecoveryMeta& meta) {
    RecoveryMeta kept = meta;
    if (engine::Session* session = engine::find_session(engine, document)) {
        session->file_path = meta.path;
        session->dirty = true;
        session->edit_count += 1;
        // The snapshot already holds these bytes.
        session->recovery_count = session->edit_count;
        kept.encrypted = session->structure.inspected.encrypted ||
                         (session->document && session->document->security != nullptr);
    }
    // Taking over the old key makes the next autosave replace the recovered snapshot instead of
    // adding a second one.
    recovery.keys.insert_or_assign(document, meta.key);
    if (recovery.store) write_recovery_metadata(*recovery.store, kept);
}

void discard_recovery_snapshot(RecoveryState& recovery, std::uint64_t document) {
    const auto entry = recovery.keys.find(document);
    if (entry == recovery.keys.end()) return;
    // A copy, because erasing the entry destroys the string it holds.
    const std::string key = entry->second;
    recovery.keys.erase(entry);
    if (recovery.store) recovery.writer->remove(*recovery.store, key);
}

// A single unsaved tab keeps all snapshots. Only keys of documents from this run are removed, so
// candidates nobody opened stay in the folder.
void clear_recovery_when_clean(RecoveryState& recovery, bool any_tab_unsaved) {
    if (any_tab_unsaved) return;
    if (!recovery.store || recovery.keys.empty()) return;
    for (const auto& [document, key] : recovery.keys) recovery.writer->remove(*recovery.store, key);
    recovery.keys.clear();
}

// The result follows the order of `keys`, and a key without a candidate is skipped. The entries
// are copied before drop_candidates erases them. The snapshot files stay, as the caller has yet to
// open them.
std::vector<RecoveryMeta> take_chosen_candidates(RecoveryState& recovery,
                                                 const std::vector<std::string>& keys) {
    if (!recovery.store) return {};
    std::vector<RecoveryMeta> chosen;
    for (const std::string& key : keys) {
        const auto found = std::ranges::find(recovery.candidates, key, &RecoveryMeta::key);
        if (found != recovery.candidates.end()) chosen.push_back(*found);
    }
    drop_candidates(recovery, keys);
    for (const RecoveryMeta& meta : chosen)
        base::logf(base::LogLevel::info, kTarget, "recovering {} from its snapshot", meta.name);
    return chosen;
}

// Logged first, while the candidates still hold the names. The removal goes by key alone, so it is
// asked for even where no candidate matches.
void discard_all_recovery_snapshots(RecoveryState& recovery, const std::vector<std::string>& keys) {
    for (const RecoveryMeta& meta : recovery.candidates)
        if (listed(keys, meta.key))
            base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} discarded",
                       meta.name);
    if (recovery.store)
        for (const std::string& key : keys) recovery.writer->remove(*recovery.store, key);
    drop_candidates(recovery, keys);
}

}  // namespace ts::ui
