/*
 * Changes the list of pinned folders and keeps the state that hangs on it in step: pinning asks
 * for a rescan, unpinning drops the folder's listing and expanded mark at once.
 */
#include "ui/home/pinning.hpp"

#include <algorithm>

#include "ui/home/folder_path.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool pin_folder(HomeState& home, NoticeState& notice, std::string_view text) {
    const std::optional<std::string> folder = validated_folder_path(text);
    if (!folder) {
        set_status_message(notice, "Choose a folder on this computer to pin", {});
        return false;
    }
    const std::string name = folder_display_name(*folder);
    // Checked before the limit, so choosing a pinned folder again while 8 are pinned reports it as
    // already pinned and returns true.
    if (std::find(home.pinned_folders.begin(), home.pinned_folders.end(), *folder) !=
        home.pinned_folders.end()) {
        set_status_message(notice, "{folder} is already pinned to Home", {{"folder", name}});
        return true;
    }
    if (home.pinned_folders.size() >= kMaxPinnedFolders) {
        set_status_message(notice, "You can pin up to {n} folders. Unpin one first.",
                           {{"n", std::to_string(kMaxPinnedFolders)}});
        return false;
    }
    home.pinned_folders.push_back(*folder);
    home.folder_rescan_requested = true;
    set_status_message(notice, "Pinned {folder} to Home", {{"folder", name}});
    return true;
}

// The view must not point into the lists changed here, since erasing moves their strings while
// they are still being compared with it.
void unpin_folder(HomeState& home, std::string_view folder) {
    std::erase(home.pinned_folders, folder);
    std::erase_if(home.folder_listings,
                  [&](const FolderListing& listing) { return listing.folder == folder; });
    std::erase(home.expanded_folders, folder);
}

}  // namespace ts::ui
