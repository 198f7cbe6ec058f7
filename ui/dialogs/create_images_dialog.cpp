/*
 * Takes the user from choosing image files to a new PDF made of them. The command opens a file
 * picker, whose answer is read into memory and handed to the dialog; the dialog sets the
 * resolution, and its footer records whether Create was clicked. The PDF is not made while the
 * dialog is drawn but in the step after closing, which takes the images out of the dialog. The
 * shared ImagesToPdfDialog holds the images, the resolution and the confirmation between these
 * steps.
 */
#include "ui/dialogs/create_images_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "base/utf8.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/document_files/new_documents.hpp"
#include "ui/files/chosen_path_steps.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Buttons given the same mode form a group: each is marked when mode equals its value, and a click
// overwrites mode, which clears the others.
void radio(const char* label, std::uint8_t& mode, std::uint8_t value) {
    if (themed_radio_button(tr(label), mode == value).clicked) mode = value;
}

void create_images_footer(ImagesToPdfDialog& dialog, DialogFrame& frame) {
    const std::string create(tr("Create")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{create, true}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    // Both buttons write the flag, so Cancel leaves false behind for the step after closing.
    dialog.confirmed = *clicked == 0;
    frame.close_requested = true;
}

void create_images_dialog(ImagesToPdfDialog& dialog, const AreaScope&, DialogFrame& frame,
                          ShellContext& context) {
    dialog_title("Create PDF from images", theme_palette(context.imgui()));
    create_images_body(dialog, frame);
}

// After the close decision and the outcome's command: Create makes the
// PDF of the images taken out of the dialog; otherwise, once the dialog no
// longer shows, its images go.
void create_images_closed(ImagesToPdfDialog& dialog, const AreaScope& scope) {
    // Reading the flag also clears it, and the images are moved out in the same way, so one click
    // on Create can't start a second run when this step is called again.
    if (std::exchange(dialog.confirmed, false)) {
        if (auto files = std::exchange(dialog.image_files, std::nullopt))
            run_create_pdf_from_images(scope, std::move(*files), images_fixed_dpi(dialog));
        return;
    }
    // The images stay while the request still names this dialog. They go when no dialog is asked
    // for or another kind has taken its place.
    if (!scope.requests.dialog || scope.requests.dialog->kind != Dialog::CreateImages)
        dialog.image_files.reset();
}

constexpr DialogEntry<ImagesToPdfDialog> kCreateImagesDialogs[] = {
    {.kind = Dialog::CreateImages,
     .draw = create_images_dialog,
     .after_close = create_images_closed},
};

// The files are chosen later and arrive through read_images_for_new_pdf, so the result here says
// nothing about whether any were picked.
bool pick_images(ImagesToPdfDialog&, const AreaScope& scope, const TargetPages&) {
    pick_images_for_new_pdf(scope);
    return true;
}

constexpr AreaCommand<ImagesToPdfDialog> kCreateImagesCommands[] = {
    {"create.images", pick_images},
};

}  // namespace

// With no images nothing is touched, neither the dialog on show nor its settings. Otherwise images
// from an earlier round are replaced, and each file's bytes are moved, not copied, into a shared
// read-only buffer.
void open_create_images_dialog(Dialogs& dialogs, Requests& requests, std::vector<ReadFile> images) {
    if (images.empty()) return;
    ImagesToPdfDialog& dialog = dialogs.tool_dialogs.images_to_pdf;
    dialog.image_files.emplace();
    for (ReadFile& image : images)
        dialog.image_files->push_back({std::move(image.name), std::nullopt,
                                       std::make_shared<const cos::Bytes>(std::move(image.bytes))});
    // The resolution choices start over each time the dialog opens: the images' own resolution,
    // with 300 ready in the custom field.
    dialog.custom_dpi = 300.0;
    dialog.resolution_mode = 0;
    requests.dialog = DialogKind{Dialog::CreateImages, 0};
}

std::span<const DialogEntry<ImagesToPdfDialog>> create_images_dialogs() {
    return kCreateImagesDialogs;
}

std::span<const AreaCommand<ImagesToPdfDialog>> create_images_commands() {
    return kCreateImagesCommands;
}

void pick_images_for_new_pdf(const AreaScope& scope) {
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFiles;
    request.options.title = std::string(tr("Choose images"));
    request.options.filters = {
        {std::string(tr("Images")),
         {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
    // Returns before the user has chosen; the chosen paths go to the continuation, which reads the
    // files and opens the dialog.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      PickContinuation(read_images_for_new_pdf));
}

// The dialog opens only if the reading gives a list. Each image is named by its path, made valid
// UTF-8 where it was not.
void read_images_for_new_pdf(const AreaScope& scope, const std::vector<std::string>& paths) {
    auto files = read_every_chosen_file(
        scope.notice, paths, [](const std::string& path) { return base::utf8_lossy(path); });
    if (files) open_create_images_dialog(scope.dialogs, scope.requests, std::move(*files));
}

void create_images_body(ImagesToPdfDialog& dialog, DialogFrame& frame) {
    // Without images there is nothing to make, so the dialog closes itself and clears the
    // confirmation, which keeps the step after closing from acting on it.
    if (!dialog.image_files) {
        dialog.confirmed = false;
        frame.close_requested = true;
        return;
    }
    const std::string count =
        fill_placeholders(tr("Selected image files: {count}"),
                          {{"count", std::to_string(dialog.image_files->size())}});
    ImGui::TextUnformatted(imgui_text(count).c_str());
    vertical_gap(8.0f);
    radio("Use image resolution", dialog.resolution_mode, 0);
    ImGui::TextUnformatted(
        std::string(tr("Use each image's embedded DPI; use 72 DPI when it is absent.")).c_str());
    radio("Use 72 DPI (one point per pixel)", dialog.resolution_mode, 1);
    radio("Use custom DPI", dialog.resolution_mode, 2);
    // The field can be changed only in custom mode, but it keeps its value while another mode is
    // chosen.
    ImGui::BeginDisabled(dialog.resolution_mode != 2);
    // The limits are passed by pointer and read as the data type named in the call, so they have
    // to be doubles like the value.
    const double low = 1.0, high = 1200.0;
    ImGui::SetNextItemWidth(160.0f);
    ImGui::DragScalar("##custom-dpi", ImGuiDataType_Double, &dialog.custom_dpi, 1.0f, &low, &high,
                      "%g DPI", ImGuiSliderFlags_AlwaysClamp);
    // Comes before the clamp, because std::clamp lets a NaN through. An infinite value also
    // becomes 300 here, whereas a finite 5000 is brought down to 1200 by the clamp.
    if (!std::isfinite(dialog.custom_dpi)) dialog.custom_dpi = 300.0;
    dialog.custom_dpi = std::clamp(dialog.custom_dpi, low, high);
    ImGui::EndDisabled();
    ImGui::TextUnformatted(
        std::string(tr("DPI sets the printed page size without resampling the image.")).c_str());
    vertical_gap(12.0f);
    create_images_footer(dialog, frame);
}

}  // namespace ts::ui
