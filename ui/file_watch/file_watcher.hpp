#pragma once
// The interface side of the file watcher: the version of each open
// document's file the program knows, the watch list handed to the watcher,
// and the tab rebuilt after a reload.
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

// The watch generation of the document, 0 before its first.
std::uint64_t watch_generation(const FileWatcher& watcher, engine::DocumentId document);

// The version of the document's file last seen.
std::optional<FileStamp> known_stamp(const FileWatcher& watcher, engine::DocumentId document);

// True only when the file at the path is no longer the version the App last
// opened, saved or reloaded.
bool file_changed_on_disk(const FileWatcher& watcher, engine::DocumentId document,
                          const std::string& path);

}  // namespace ts::ui
