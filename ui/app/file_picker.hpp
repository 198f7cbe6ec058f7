#pragma once
// Native file dialogs: one at a time, each on its own thread "file-picker",
// shown by zenity (started from an argument list, never through a shell).
// The chosen paths come back as a FilePick on the App's shared list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app/file_lists.hpp"

namespace ts::ui {

struct App;

inline constexpr std::string_view kAnotherDialogOpen =
    "Another file dialog is still open. Finish with it first.";

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct PickerDialog {
    std::string title;
    std::vector<FileFilter> filters;
    bool multiple = false;
    std::optional<std::string> save_as;  // a save dialog proposing this file name
};

// The dialog program's arguments, program name first.
std::vector<std::string> picker_arguments(const PickerDialog& dialog);

// Runs the dialog program and waits for it: the chosen paths (none when
// cancelled), or why it could not run.
std::optional<std::vector<std::string>> run_picker_program(const std::vector<std::string>& argv,
                                                           std::string& error);

// Shows the dialog unless one is open; the refusal text otherwise. The pick
// carries the guard of the document active now. With a preset answer in the
// App no dialog shows: the preset paths are picked at once.
std::optional<std::string> show_file_picker(App& app, PickContinuation then, PickerDialog dialog);

// The Open dialog's filters: PDF, and the images and texts converted to PDF.
std::vector<FileFilter> open_dialog_filters();

// The Open dialog: every chosen file is opened.
void show_open_dialog(App& app);

// The Open dialog's continuation for a command that needs a document: opens
// the first chosen file, then runs the command.
PickContinuation open_picked_file_then_run(std::string command_id);

// Ends a dialog still open (at exit) and waits for its thread.
void close_file_picker();

}  // namespace ts::ui
