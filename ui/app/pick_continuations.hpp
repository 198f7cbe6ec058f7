#pragma once
// What a file or folder dialog does with its answer. Most hand the first
// chosen path, with the data their command prepared, to the command's
// finishing step; one reads every chosen file first and stops at the first
// that cannot be read. A dialog that was cancelled, or whose document
// changed, never runs its continuation (run_file_picks drops it). The picks
// that lower areas start carry a record instead (pick_actions.hpp).
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

struct App;

PickContinuation on_conversion_folder_chosen(App& app, std::vector<std::string> paths);

// The images of Create PDF from images: a failure names the whole path.
void read_images_for_new_pdf(App& app, const std::vector<std::string>& paths);

}  // namespace ts::ui
