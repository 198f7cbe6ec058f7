#include "ui/home/pinning.hpp"

#include <algorithm>

#include "ui/app/app.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/home/folder_path.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool pin_folder(App& app, std::string_view text) {
    const std::optional<std::string> folder = validated_folder_path(text);
    if (!folder) {
        set_status_message(app.notice, "Choose a folder on this computer to pin", {});
        return false;
    }
    const std::string name = folder_display_name(*folder);
    if (std::find(app.home.pinned_folders.begin(), app.home.pinned_folders.end(), *folder) !=
        app.home.pinned_folders.end()) {
        set_status_message(app.notice, "{folder} is already pinned to Home", {{"folder", name}});
        return true;
    }
    if (app.home.pinned_folders.size() >= kMaxPinnedFolders) {
        set_status_message(app.notice, "You can pin up to {n} folders. Unpin one first.",
                           {{"n", std::to_string(kMaxPinnedFolders)}});
        return false;
    }
    app.home.pinned_folders.push_back(*folder);
    app.home.folder_rescan_requested = true;
    set_status_message(app.notice, "Pinned {folder} to Home", {{"folder", name}});
    return true;
}

void unpin_folder(App& app, std::string_view folder) {
    std::erase(app.home.pinned_folders, folder);
    std::erase_if(app.home.folder_listings,
                  [&](const FolderListing& listing) { return listing.folder == folder; });
    std::erase(app.home.expanded_folders, folder);
}

void pick_folder_to_pin(App& app) {
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Pin a folder to Home"));
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      on_folder_to_pin_chosen);
}

void on_folder_to_pin_chosen(App& app, const std::vector<std::string>& chosen_paths) {
    if (chosen_paths.empty()) return;
    pin_folder(app, chosen_paths.front());
}

}  // namespace ts::ui
