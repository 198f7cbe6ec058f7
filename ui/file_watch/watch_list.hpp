#pragma once
// The watcher's view of the watched files: the list the interface hands
// over, the state kept per file, and one poll that confirms and reads
// changed files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "ui/file_watch/file_stamp.hpp"

namespace ts::ui {

// Changed files larger than this are not read.
inline constexpr std::uint64_t kWatchedFileLimit = 134'217'728;
// How much of a file's end must hold "%%EOF".
inline constexpr std::uint64_t kTailCheckBytes = 1024;

// One watched document, as the interface thread knows it.
struct WatchRequest {
    std::string path;
    std::optional<FileStamp> stamp;  // none: the watcher keeps what it knows
    engine::DocumentId document = 0;
    std::uint64_t generation = 0;
    friend bool operator==(const WatchRequest&, const WatchRequest&) = default;
};

struct WatchEntry {
    std::string path;
    std::optional<FileStamp> seen;
    std::optional<FileStamp> pending;  // a change seen once, to be confirmed
    engine::DocumentId document = 0;
    std::uint64_t generation = 0;
};

struct ChangedFile {
    std::string path;
    FileStamp stamp;
    cos::SharedBytes bytes;
    engine::DocumentId document = 0;
    std::uint64_t generation = 0;
};

struct WatchPoll {
    std::vector<ChangedFile> changed;
    bool retry_soon = false;
};

// Called between the tail check and the full read (tests change the file
// there).
using BeforeFullRead = std::function<void(const std::string& path)>;

void rebuild_watch_list(std::vector<WatchEntry>& entries,
                        const std::vector<WatchRequest>& requests);

// One poll: a change must be seen unchanged on two polls in a row before the
// file is read; only complete reads of a file that ends like a PDF are
// reported.
WatchPoll check_watched_files(std::vector<WatchEntry>& entries,
                              const BeforeFullRead& before_full_read = {});

}  // namespace ts::ui
