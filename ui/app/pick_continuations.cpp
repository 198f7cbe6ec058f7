/*
 * Builds the continuations that file and folder dialogs run once paths are chosen, and the two
 * steps that read a whole set of files first. Each on_..._chosen function goes through first_path,
 * which keeps the command's data alive until the answer comes and passes it on with the first
 * path. The two read_... functions go through read_all instead, so their next step sees either the
 * complete set or nothing. Read failures there end up in app.notice.
 */
#include "ui/app/pick_continuations.hpp"

#include <memory>

#include "base/utf8.hpp"
#include "ui/app/app.hpp"
#include "ui/app/export_actions.hpp"
#include "ui/app/image_picks.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/office_export.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Runs `step` once with the data and the first path; the data is handed
// over, so a continuation copied by the dialog machinery still moves it.
template <class Data, class Step>
PickContinuation first_path(App& app, Data data, Step step) {
    // All copies of the continuation share this one value. The first run that has a path moves the
    // data out, so a second run would get a moved-from value. App is held by reference and must
    // outlive the continuation.
    auto held = std::make_shared<Data>(std::move(data));
    return [&app, held, step](const AreaScope&, const std::vector<std::string>& paths) {
        // Returning before the move leaves the data in place when no path was given.
        if (paths.empty()) return;
        step(app, std::move(*held), paths.front());
    };
}

// Stands in as Data for picks that carry nothing but the path.
struct Nothing {};

// Every path read in order; the first failure shows its notice, naming
// the file as `shown` says, and nothing is handed on.
template <class Name>
std::optional<std::vector<ReadFile>> read_all(App& app, const std::vector<std::string>& paths,
                                              Name shown) {
    // An empty list of paths gives an empty vector, not nullopt, so callers can tell "nothing
    // chosen" from "a read failed".
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        auto bytes = read_local_file(path);
        if (!bytes) {
            set_status_message(app.notice, kCouldNotRead,
                               {{"name", shown(path)}, {"e", bytes.error()}});
            // Files read before the failing one are dropped with the vector: if the second of
            // three fails, the third is not tried and the first is not used.
            return std::nullopt;
        }
        files.push_back({path_file_name(path, ""), std::move(*bytes)});
    }
    return files;
}

}  // namespace

PickContinuation on_button_icon_chosen(App& app, std::string field_name) {
    return first_path(app, std::move(field_name),
                      [](App& app, std::string name, const std::string& path) {
                          read_button_icon(app, name, path);
                      });
}

PickContinuation on_image_to_add_chosen(App& app) {
    return first_path(app, Nothing{}, [](App& app, Nothing, const std::string& path) {
        read_image_to_add(app, path);
    });
}

PickContinuation on_merged_data_path_chosen(App& app, MergedData merged) {
    return first_path(app, std::move(merged), [](App& app, MergedData m, const std::string& path) {
        write_spreadsheet(app.notice, m, path);
    });
}

PickContinuation on_data_to_import_chosen(App& app) {
    return first_path(app, Nothing{}, [](App& app, Nothing, const std::string& path) {
        import_data_from_path(app, path);
    });
}

PickContinuation on_data_export_path_chosen(App& app, DataExport what) {
    // `what` is copied here, where the other functions move their data in.
    return first_path(app, what, [](App& app, DataExport w, const std::string& path) {
        export_data_to_path(app, w, path);
    });
}

PickContinuation on_conversion_folder_chosen(App& app, std::vector<std::string> paths) {
    return first_path(app, std::move(paths),
                      [](App& app, std::vector<std::string> p, const std::string& folder) {
                          // The files to convert are the carried data; the chosen path is the
                          // folder they are converted into.
                          convert_files_into_folder(app.transfers, app.documents, app.gui_context,
                                                    std::move(p), folder);
                      });
}

PickContinuation on_export_path_chosen(App& app, engine::OfficeExport exported) {
    return first_path(app, std::move(exported),
                      [](App& app, engine::OfficeExport e, const std::string& path) {
                          // An export without bytes writes nothing and shows no notice from here.
                          if (e.bytes) write_exported_file(app.notice, *e.bytes, path, e.left_out);
                      });
}

void read_images_for_new_pdf(App& app, const std::vector<std::string>& paths) {
    auto files =
        read_all(app, paths, [](const std::string& path) { return base::utf8_lossy(path); });
    if (files) open_create_images_dialog(app.dialogs, app.requests, std::move(*files));
}

void read_data_files_to_merge(App& app, const std::vector<std::string>& paths) {
    auto files =
        read_all(app, paths, [](const std::string& path) { return path_file_name(path, ""); });
    // An empty set stops here, whereas read_images_for_new_pdf opens its dialog for any set that
    // was read.
    if (files && !files->empty()) save_spreadsheet(app, std::move(*files));
}

}  // namespace ts::ui
