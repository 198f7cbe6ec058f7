#pragma once
// Native file dialogs: one at a time, each on its own thread "file-picker",
// shown by zenity (started from an argument list, never through a shell).
// The chosen paths come back as a FilePick on the App's shared list, and the
// next frame's run_file_picks hands them to the caller's continuation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
class ShellContext;

inline constexpr std::string_view kAnotherDialogOpen =
    "Another file dialog is still open. Finish with it first.";
inline constexpr std::string_view kPickerFailed =
    "Couldn't show the file picker. Please try again.";

enum class FileDialogKind : std::uint8_t { OpenFile, OpenFiles, PickFolder, SaveFile };

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct FileDialogOptions {
    std::vector<FileFilter> filters;
    std::optional<std::string> starting_directory;
    std::optional<std::string> suggested_name;  // save dialogs
    std::optional<std::string> title;           // translated; none: the system's own
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::OpenFile;
    FileDialogOptions options;
    // The continuation runs on Cancel too (with no paths), for a caller that
    // must say what a cancel left undone.
    bool answers_cancel = false;
};

// The dialog program's arguments, program name first.
std::vector<std::string> picker_arguments(const FileDialogRequest& request);

// The list of zero or one path of a single-result dialog.
std::vector<std::string> picked_path_to_list(std::optional<std::string> path);

// The paths in the dialog program's output: one per line for OpenFiles;
// for the other kinds the whole output less one final newline, since a
// file name may itself hold a newline.
std::vector<std::string> picked_paths(FileDialogKind kind, std::string output);

// Starts the dialog unless one is open ("Another file dialog is still
// open..." then) or its thread cannot start ("Couldn't show the file
// picker..."); in both cases the continuation is dropped unrun. A
// `binding` from binding_for_active_document ties the pick to the active
// tab's document as it is now, so a pick that arrives after an edit or a tab
// switch is refused. With a preset answer in `transfers` no dialog shows: the
// preset paths are picked at once, and the dialog counts as open until the
// next frame takes them.
void start_file_dialog(FileTransfers& transfers, NoticeState& notice,
                       std::weak_ptr<ShellContext> shell, FileDialogRequest request,
                       PickBinding binding, PickAction then);

// The dialog of a purpose: several files or one; purposes 0, 2 and 3 are
// bound to the active document. The pick carries the purpose and `target`:
// purpose 8's paths are opened, the others go to apply_chosen_files.
void show_file_picker(FileTransfers& transfers, NoticeState& notice,
                      std::weak_ptr<ShellContext> shell, const Documents& documents,
                      std::uint8_t purpose, std::uint64_t target, FileDialogOptions options,
                      bool several);

// The Open dialog's filters: PDF, and the images and texts converted to PDF.
std::vector<FileFilter> open_dialog_filters();

// Ends a dialog still open (at exit) and waits for its thread.
void close_file_picker();

}  // namespace ts::ui
