#include "ui/app/pick_continuations.hpp"

#include <memory>

#include "base/utf8.hpp"
#include "ui/app/app.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/files/chosen_path_steps.hpp"
#include "ui/files/convert_into_folder.hpp"

namespace ts::ui {

namespace {

// The first path with the data to `step`, which finishes in the App.
template <class Data, class Step>
PickContinuation first_path(App& app, Data data, Step step) {
    return on_first_chosen_path(std::move(data),
                                [&app, step](const AreaScope&, Data held, const std::string& path) {
                                    step(app, std::move(held), path);
                                });
}

}  // namespace

PickContinuation on_conversion_folder_chosen(App& app, std::vector<std::string> paths) {
    return first_path(app, std::move(paths),
                      [](App& app, std::vector<std::string> p, const std::string& folder) {
                          convert_files_into_folder(app.transfers, app.documents, app.gui_context,
                                                    std::move(p), folder);
                      });
}

void read_images_for_new_pdf(App& app, const std::vector<std::string>& paths) {
    auto files = read_every_chosen_file(
        app.notice, paths, [](const std::string& path) { return base::utf8_lossy(path); });
    if (files) open_create_images_dialog(app.dialogs, app.requests, std::move(*files));
}

}  // namespace ts::ui
