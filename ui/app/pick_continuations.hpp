#pragma once
// What a file or folder dialog does with its answer. Most hand the first
// chosen path, with the data their command prepared, to the command's
// finishing step; two read every chosen file first and stop at the first
// that cannot be read. A dialog that was cancelled, or whose document
// changed, never runs its continuation (run_file_picks drops it). The picks
// that lower areas start carry a record instead (pick_actions.hpp).
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/office_export.hpp"
#include "ui/files/data_exchange.hpp"
#include "ui/files/data_merge.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

PickContinuation on_button_icon_chosen(App& app, std::string field_name);
PickContinuation on_image_to_add_chosen(App& app);
PickContinuation on_merged_data_path_chosen(App& app, MergedData merged);
PickContinuation on_data_to_import_chosen(App& app);
PickContinuation on_data_export_path_chosen(App& app, DataExport what);
PickContinuation on_conversion_folder_chosen(App& app, std::vector<std::string> paths);
PickContinuation on_export_path_chosen(App& app, engine::OfficeExport exported);

// The images of Create PDF from images: a failure names the whole path.
void read_images_for_new_pdf(App& app, const std::vector<std::string>& paths);
// The data files of a form-data merge: a failure names the file only.
void read_data_files_to_merge(App& app, const std::vector<std::string>& paths);

}  // namespace ts::ui
