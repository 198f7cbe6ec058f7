#pragma once
// The file watch in the frame: the watch list handed over, the reports
// applied, and the reloads of documents whose files changed on disk.
#include <cstddef>
#include <optional>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "ui/file_watch/file_watcher.hpp"

namespace ts::ui {

struct AreaScope;
struct DocumentReloads;
struct Documents;
struct FilesArea;

std::optional<WatchRequest> watch_request_for(const Documents& documents,
                                              const FileWatcher& watcher,
                                              engine::DocumentId document);

// Once per frame: the reload request, the watch list, and the reports.
void sync_file_watch(FilesArea& files, const AreaScope& scope);

// Starts replacing the tab's document by the new bytes of its file; a later
// frame puts the new version in, or the notice tells why it could not.
void reload_tab_from_bytes(DocumentReloads& reloads, const AreaScope& scope, std::size_t tab_index,
                           cos::SharedBytes bytes);

}  // namespace ts::ui
