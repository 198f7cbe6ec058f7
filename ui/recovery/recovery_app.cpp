#include "ui/recovery/recovery_app.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "base/log.hpp"
#include "engine/revert.hpp"
#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/editing/closing.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::recovery";

std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

// The engine counts a document as snapshotted when it hands it out; a write
// that failed must be tried again at the next autosave, not after the next
// edit, or the newest changes are in no snapshot.
void mark_unwritten(App& app, engine::DocumentId id) {
    if (engine::Session* session = engine::find_session(app.documents.engine, id))
        session->recovery_count = session->edit_count - 1;
}

bool listed(const std::vector<std::string>& keys, const std::string& key) {
    return std::ranges::find(keys, key) != keys.end();
}

void drop_candidates(App& app, const std::vector<std::string>& keys) {
    std::erase_if(app.recovery.candidates,
                  [&](const RecoveryMeta& meta) { return listed(keys, meta.key); });
}

}  // namespace

void load_recovery_candidates(App& app, RecoveryStore store) {
    // Our own lock exists before the folder is read.
    store.lock_name();
    app.recovery.candidates = scan_recovery_folder(store);
    for (const RecoveryMeta& meta : app.recovery.candidates)
        base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} found", meta.name);
    if (!app.recovery.candidates.empty()) app.requests.dialog = DialogKind{Dialog::Recovery, 0};
    app.recovery.store = std::move(store);
}

void autosave_dirty_documents(App& app) {
    if (!app.recovery.store) return;
    const RecoveryStore& store = *app.recovery.store;
    for (const engine::RecoveryCandidate& document :
         engine::take_recovery_candidates(app.documents.engine)) {
        const std::size_t size = document.bytes ? document.bytes->size() : 0;
        if (size > kSnapshotLimit) {
            // It could never be read back; the next change tries again.
            base::logf(base::LogLevel::warn, kTarget,
                       "autosave skipped {}: {} bytes is more than a snapshot can hold",
                       document.file_name, size);
            continue;
        }
        auto [entry, added] = app.recovery.keys.try_emplace(document.id);
        if (added) entry->second = fmt::format("{}-{}-{}", now_seconds(), ::getpid(), document.id);
        const RecoveryMeta meta{entry->second, document.file_name, document.file_path,
                                now_seconds(), document.encrypted, store.lock_name()};
        static const std::vector<std::uint8_t> kNoBytes;
        const std::vector<std::uint8_t>& bytes = document.bytes ? *document.bytes : kNoBytes;
        if (auto written = write_recovery_snapshot(store, meta, bytes); !written) {
            base::logf(base::LogLevel::warn, kTarget, "autosave of {} failed: {}",
                       document.file_name, written.error());
            mark_unwritten(app, document.id);
        } else {
            base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} written ({} bytes)",
                       document.file_name, bytes.size());
        }
    }
}

void record_recovery_entry(App& app, std::uint64_t document, const RecoveryMeta& meta) {
    RecoveryMeta kept = meta;
    if (engine::Session* session = engine::find_session(app.documents.engine, document)) {
        session->file_path = meta.path;
        session->dirty = true;
        session->edit_count += 1;
        // The snapshot already holds these bytes.
        session->recovery_count = session->edit_count;
        kept.encrypted = session->structure.inspected.encrypted ||
                         (session->document && session->document->security != nullptr);
    }
    app.recovery.keys.insert_or_assign(document, meta.key);
    if (app.recovery.store) write_recovery_metadata(*app.recovery.store, kept);
}

void discard_recovery_snapshot(App& app, std::uint64_t document) {
    const auto entry = app.recovery.keys.find(document);
    if (entry == app.recovery.keys.end()) return;
    const std::string key = entry->second;
    app.recovery.keys.erase(entry);
    if (app.recovery.store) remove_recovery_files(*app.recovery.store, key);
}

void clear_recovery_when_clean(App& app) {
    if (any_tab_unsaved(app.documents)) return;
    if (!app.recovery.store || app.recovery.keys.empty()) return;
    for (const auto& [document, key] : app.recovery.keys)
        remove_recovery_files(*app.recovery.store, key);
    app.recovery.keys.clear();
}

void recover_chosen_documents(App& app, const std::vector<std::string>& keys) {
    if (!app.recovery.store) return;
    std::vector<RecoveryMeta> chosen;
    for (const std::string& key : keys) {
        const auto found = std::ranges::find(app.recovery.candidates, key, &RecoveryMeta::key);
        if (found != app.recovery.candidates.end()) chosen.push_back(*found);
    }
    drop_candidates(app, keys);
    for (RecoveryMeta& meta : chosen) {
        base::logf(base::LogLevel::info, kTarget, "recovering {} from its snapshot", meta.name);
        recover_document(app, *app.recovery.store, std::move(meta));
    }
}

void discard_all_recovery_snapshots(App& app, const std::vector<std::string>& keys) {
    for (const RecoveryMeta& meta : app.recovery.candidates)
        if (listed(keys, meta.key))
            base::logf(base::LogLevel::info, kTarget, "recovery snapshot of {} discarded",
                       meta.name);
    if (app.recovery.store)
        for (const std::string& key : keys) remove_recovery_files(*app.recovery.store, key);
    drop_candidates(app, keys);
}

}  // namespace ts::ui
