/*
 * Carries out what was clicked on the Home page, one part at a time. show_home_page draws a part,
 * which notes its clicks in a HomeRequests, and passes that same object to the matching apply
 * function before the next part is drawn, so later parts already see the changed state. Pinning
 * takes a longer way: a click or the command opens the folder dialog, and the dialog's
 * continuation hands the first path to pin_folder.
 */
#include "ui/home/home_requests.hpp"

#include <algorithm>

#include "ui/chrome/workspace_mode.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/home/pinning.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/user_settings.hpp"

namespace ts::ui {

namespace {

// The result says only that the command was handled: it is true even if the dialog ends without a
// folder.
bool pin_folder_command(HomeState& home, const AreaScope& scope, const TargetPages&) {
    pick_folder_to_pin(home, scope);
    return true;
}

constexpr AreaCommand<HomeState> kHomeCommands[] = {
    {"file.pin_folder", pin_folder_command},
};

}  // namespace

void pick_folder_to_pin(HomeState& home, const AreaScope& scope) {
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Pin a folder to Home"));
    // The continuation keeps home by reference, so the HomeState must outlive the dialog. The
    // scope is not captured: the continuation uses the one it is called with.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      [&home](const AreaScope& scope, const std::vector<std::string>& paths) {
                          on_folder_to_pin_chosen(home, scope.notice, paths);
                      });
}

void on_folder_to_pin_chosen(HomeState& home, NoticeState& notice,
                             const std::vector<std::string>& chosen_paths) {
    // Without a path nothing is pinned, and no notice is set either.
    if (chosen_paths.empty()) return;
    pin_folder(home, notice, chosen_paths.front());
}

void apply_card_requests(const AreaScope& scope, const HomeElsewhere& elsewhere,
                         HomeRequests& requests) {
    if (requests.command) elsewhere.run_command(*requests.command);
    if (requests.tool_group) open_tools_pane(scope, *requests.tool_group);
    if (requests.open_file) show_open_dialog(scope);
}

void apply_folder_requests(HomeState& home, const AreaScope& scope, const HomeElsewhere& elsewhere,
                           HomeRequests& requests) {
    if (requests.pin) pick_folder_to_pin(home, scope);
    if (requests.unpin) unpin_folder(home, *requests.unpin);
    if (requests.toggle_expanded) toggle_expanded_folder(home, *requests.toggle_expanded);
    if (requests.open_folder_file) open_paths(scope, *requests.open_folder_file);
}

void apply_recent_requests(const AreaScope& scope, const HomeElsewhere& elsewhere,
                           HomeRequests& requests) {
    if (requests.open_recent) open_paths(scope, *requests.open_recent);
    if (requests.remove_recent) {
        // Erases every entry with this path, not just the first one found.
        std::erase_if(scope.user_settings.recent_files,
                      [&](const RecentFile& f) { return f.path == *requests.remove_recent; });
    }
    // Clearing the whole list goes through the command, while a single removal edits the list
    // right here.
    if (requests.clear_recent) elsewhere.run_command("file.clear_recent");
}

void show_home_page(const ThemePalette& palette, HomeState& home, const AreaScope& scope,
                    const HomeElsewhere& elsewhere) {
    HomeRequests requests;
    draw_home_cards(palette, requests);
    apply_card_requests(scope, elsewhere, requests);
    draw_pinned_folders(palette, home, scope.shell, requests);
    apply_folder_requests(home, scope, elsewhere, requests);
    draw_recent_files(palette, scope.user_settings.recent_files, requests);
    apply_recent_requests(scope, elsewhere, requests);
    draw_privacy_note(palette);
}

std::span<const AreaCommand<HomeState>> home_commands() { return kHomeCommands; }

}  // namespace ts::ui
