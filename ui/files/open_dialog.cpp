/*
 * Offers two routes to opening files by dialog. show_open_dialog uses the shared picker with a
 * purpose number, while ask_for_file_then_run starts the dialog itself and attaches a
 * continuation. That continuation hands the path and the command id to open_paths together, so the
 * command stays tied to its file.
 */
#include "ui/files/open_dialog.hpp"

#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

std::string without_trailing_ellipsis(std::string text) {
    // The character takes three bytes in UTF-8, so the constant's size is cut off rather than one
    // byte. The loop also removes repeated ones.
    static constexpr std::string_view kEllipsis = "…";
    while (text.ends_with(kEllipsis)) text.resize(text.size() - kEllipsis.size());
    return text;
}

}  // namespace

void show_open_dialog(const AreaScope& scope) {
    scope.open_scope().content_shown = true;
    FileDialogOptions options;
    options.filters = open_dialog_filters();
    show_file_picker(scope.transfers, scope.notice, scope.shell, scope.documents,
                     static_cast<std::uint8_t>(FilePickPurpose::OpenFiles), 0, std::move(options),
                     true);
}

PickContinuation open_picked_file_then_run(std::string command_id) {
    // The closure owns the id because the answer comes later; the scope is passed in at that time
    // instead of being captured.
    return [command_id = std::move(command_id)](const AreaScope& scope,
                                                const std::vector<std::string>& paths) {
        // An empty list opens nothing and so runs no command; paths after the first are ignored.
        if (!paths.empty()) open_paths(scope, paths.front(), command_id);
    };
}

void ask_for_file_then_run(const AreaScope& scope, std::string_view command_id,
                           std::string_view english_label) {
    scope.requests.open_requested = true;
    FileDialogOptions options;
    options.filters = open_dialog_filters();
    options.title = without_trailing_ellipsis(tr_command_label(command_id, english_label));
    // The binding stays empty, since this dialog does not depend on an active document.
    start_file_dialog(scope.transfers, scope.notice, scope.shell,
                      {FileDialogKind::OpenFile, std::move(options)}, {},
                      open_picked_file_then_run(std::string(command_id)));
}

}  // namespace ts::ui
