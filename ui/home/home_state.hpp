#pragma once
// The Home page's pinned folders: the last scan's listings, the folders
// shown in full, the running scan's slot and when the last one started.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/home/folder_listing.hpp"

namespace ts::ui {

struct HomeState {
    std::vector<std::string> pinned_folders;
    std::vector<FolderListing> folder_listings;
    std::vector<std::string> expanded_folders;
    std::shared_ptr<FolderScanSlot> folder_scan;
    bool folder_rescan_requested = false;
    std::optional<double> last_folder_scan;
};

}  // namespace ts::ui
