#include "ui/app/open_dialog.hpp"

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/pick_purposes.hpp"

namespace ts::ui {

void show_open_dialog(App& app) {
    app.look.content_shown = true;
    FileDialogOptions options;
    options.filters = open_dialog_filters();
    show_file_picker(app.transfers, app.notice, app.gui_context, app.documents,
                     static_cast<std::uint8_t>(FilePickPurpose::OpenFiles), 0, std::move(options),
                     true);
}

PickContinuation open_picked_file_then_run(App& app, std::string command_id) {
    return [&app, command_id = std::move(command_id)](const AreaScope&,
                                                      const std::vector<std::string>& paths) {
        if (!paths.empty()) open_paths(app, paths.front(), command_id);
    };
}

}  // namespace ts::ui
