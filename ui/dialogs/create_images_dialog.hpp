#pragma once
// The Create PDF from images dialog: the images chosen for it, and the
// resolution at which they become pages. Create records the choice, and
// once the dialog has closed the PDF is made; a dialog closed otherwise
// forgets its images.
#include <span>
#include <string>
#include <vector>

#include "ui/dialogs/dialog_records.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/file_lists.hpp"
#include "ui/requests/read_file.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

// A non-empty pick replaces the images and opens the dialog at the image
// resolution and 300 DPI; an empty one changes nothing.
void open_create_images_dialog(Dialogs& dialogs, Requests& requests, std::vector<ReadFile> images);

// "Create PDF from images…": the images are chosen, read, and handed to the
// dialog.
void pick_images_for_new_pdf(const AreaScope& scope);

// The images chosen: a failure names the whole path.
void read_images_for_new_pdf(const AreaScope& scope, const std::vector<std::string>& paths);

void create_images_body(ImagesToPdfDialog& dialog, DialogFrame& frame);

// The dialog over the images chosen, which keep its Create of the frame.
std::span<const DialogEntry<ImagesToPdfDialog>> create_images_dialogs();
std::span<const AreaCommand<ImagesToPdfDialog>> create_images_commands();

}  // namespace ts::ui
