/*
 * Draws the Home page in sections and carries out the clicks of each section as soon as it is
 * drawn. A single HomeRequests, made anew for each call, passes from the drawing code to the apply
 * functions. Each of those reads its own fields only, so sharing the object doesn't carry out a
 * click twice.
 */
#include "ui/app/home_requests.hpp"

#include <algorithm>

#include "ui/app/app.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/home/pinning.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

void pick_folder_to_pin(App& app) {
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Pin a folder to Home"));
    // The continuation keeps a reference to the App, which therefore has to outlive the dialog.
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      [&app](const AreaScope&, const std::vector<std::string>& paths) {
                          on_folder_to_pin_chosen(app, paths);
                      });
}

void on_folder_to_pin_chosen(App& app, const std::vector<std::string>& chosen_paths) {
    // An empty choice leaves the pins as they are.
    if (chosen_paths.empty()) return;
    pin_folder(app.home, app.notice, chosen_paths.front());
}

void apply_card_requests(App& app, HomeRequests& requests) {
    // Separate ifs, not a chain: each field that is set is acted on.
    if (requests.command) invoke_command(app, *requests.command);
    if (requests.tool_group) open_tools_pane(area_scope(app), *requests.tool_group);
    if (requests.open_file) show_open_dialog(area_scope(app));
}

void apply_folder_requests(App& app, HomeRequests& requests) {
    if (requests.pin) pick_folder_to_pin(app);
    if (requests.unpin) unpin_folder(app.home, *requests.unpin);
    if (requests.toggle_expanded) toggle_expanded_folder(app.home, *requests.toggle_expanded);
    if (requests.open_folder_file) open_paths(area_scope(app), *requests.open_folder_file);
}

void apply_recent_requests(App& app, HomeRequests& requests) {
    if (requests.open_recent) open_paths(area_scope(app), *requests.open_recent);
    if (requests.remove_recent) {
        // Matches by path, so several entries with the same path go together.
        std::erase_if(app.user_settings.recent_files,
                      [&](const RecentFile& f) { return f.path == *requests.remove_recent; });
    }
    if (requests.clear_recent) invoke_command(app, "file.clear_recent");
}

void show_home_page(const ThemePalette& palette, App& app) {
    HomeRequests requests;
    draw_home_cards(palette, requests);
    apply_card_requests(app, requests);
    // Pins change only after their list has been drawn, so the drawing code never sees the list
    // altered halfway.
    draw_pinned_folders(palette, app.home, app.gui_context, requests);
    apply_folder_requests(app, requests);
    draw_recent_files(palette, app.user_settings.recent_files, requests);
    apply_recent_requests(app, requests);
    draw_privacy_note(palette);
}

}  // namespace ts::ui
