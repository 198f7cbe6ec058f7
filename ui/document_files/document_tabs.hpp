#pragma once
// The program's tabs: one per open document, added once its session is open,
// closed with its session.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "ui/canvas/tab_reading.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxClosedTabs = 10;
inline constexpr std::size_t kMaxRecentFiles = 12;

// Hands the session to the engine and adds its tab; the new document's id,
// or the error text. The file watcher takes the stamp as the version shown,
// else the file's stamp now. The tab shows the reading the open worker made
// of the session, else one made here. What the scripts of a document shown
// at once ask for goes where an edit's requests go.
std::expected<engine::DocumentId, std::string> add_document_tab(
    const AreaScope& scope, std::string name, std::optional<std::string> path,
    std::uint64_t file_size, engine::Session session, bool activate,
    std::optional<FileStamp> stamp = {}, std::optional<TabReading> reading = {});

void close_tab(const AreaScope& scope, std::size_t index);

}  // namespace ts::ui
