#pragma once
// The interface side of the file watcher: the version of each open
// document's file the App knows, the watch list handed to the watcher once
// per frame, and the reloads of documents whose files changed on disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "ui/file_watch/watch_thread.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;

struct FileWatcher {
    std::optional<engine::DocumentId> reload_request;  // the banner's "Reload"
    std::unique_ptr<WatchThread> thread;               // none: not running
    std::vector<WatchRequest> current_list;
    std::vector<WatchEntry> synchronous_entries;
    std::shared_ptr<ChangedFileList> reports = std::make_shared<ChangedFileList>();
    std::map<engine::DocumentId, FileStamp> known_stamps;
    std::map<engine::DocumentId, FileStamp> saved_stamps;
    std::map<engine::DocumentId, std::uint64_t> generations;
};

// Registers an open, save or reload of the document; the new generation.
std::uint64_t watch_document_file(FileWatcher& watcher, engine::DocumentId document,
                                  const std::optional<FileStamp>& stamp);

// True only when the file at the path is no longer the version the App last
// opened, saved or reloaded.
bool file_changed_on_disk(const FileWatcher& watcher, engine::DocumentId document,
                          const std::string& path);

std::optional<WatchRequest> watch_request_for(const App& app, engine::DocumentId document);

// Once per frame: the reload request, the watch list, and the reports.
void sync_file_watch(App& app);

// Replaces the tab's document by the new bytes of its file.
void reload_tab_from_bytes(App& app, std::size_t tab_index, cos::SharedBytes bytes);

// A fresh tab for the reloaded session, keeping where the user was and how
// the pages were shown.
void rebuild_tab_after_reload(DocumentTab& tab, const engine::Session& session);

}  // namespace ts::ui
