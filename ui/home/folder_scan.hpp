#pragma once
// The background scan of the pinned folders: one worker "tessolan-folders"
// lists the newest PDFs of each and leaves them in a shared slot that the
// Home page takes on a later frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/home/folder_listing.hpp"
#include "ui/home/home_state.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr std::size_t kMaxListedPdfs = 100;
inline constexpr std::size_t kMaxScannedEntries = 20000;
inline constexpr double kRescanSeconds = 5.0;

// Regular files (links followed) named "*.pdf" in any ASCII case, not
// hidden; newest first, equal times by name bytes; at most 100 of the first
// 20,000 entries. A folder that cannot be opened is unavailable. FIFOs,
// sockets and devices are judged by their metadata, never opened.
FolderListing list_newest_pdfs(std::string_view folder);

struct FolderScanJob {
    std::vector<std::string> folders;
    std::shared_ptr<FolderScanSlot> slot;
    std::weak_ptr<ShellContext> shell;
};

// The worker's body: lists every folder, stores the result once, asks for
// a repaint.
void scan_pinned_folders_thread_main(FolderScanJob job);

// Moves a finished scan's listings (of folders still pinned) into the record.
void take_folder_scan_results(HomeState& home);

// Once per Home page frame: takes a result, then starts a scan when folders
// are pinned, none runs, and a rescan was asked for or `now` (input time in
// seconds) is 5 seconds past the last start or before it.
void start_pinned_folder_scan(HomeState& home, std::weak_ptr<ShellContext> shell, double now);

}  // namespace ts::ui
