#pragma once
// What a scan of one pinned folder found, and the slot a scan hands its
// result back in.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/relative_time.hpp"

namespace ts::ui {

struct PdfFileEntry {
    std::string name;  // shown: invalid UTF-8 replaced
    std::string path;  // the real bytes, for opening
    std::uint64_t size = 0;
    std::optional<FileTime> modified;
    bool operator==(const PdfFileEntry&) const = default;
};

struct FolderListing {
    std::string folder;               // exactly as pinned
    std::vector<PdfFileEntry> files;  // newest first, at most 100
    std::uint64_t found = 0;          // PDFs seen before the cut
    bool unavailable = false;         // the folder could not be listed
    bool operator==(const FolderListing&) const = default;
};

// Filled once by the scan worker, taken by the interface thread.
struct FolderScanSlot {
    std::mutex lock;
    std::optional<std::vector<FolderListing>> result;
    // Test seam: runs after the share count is read and before the take.
    std::function<void()> before_take;
};

}  // namespace ts::ui
