#pragma once
// Merging data files into a spreadsheet: the field values of several
// form-data files or filled PDF forms, chosen in one dialog, go into one CSV
// table saved through a second. No open document is used. Here: the two
// dialogs and the writing of the table; ui/export_ui/export_actions.hpp asks.
#include <cstddef>
#include <string>
#include <vector>

#include "ui/files/file_picker.hpp"

namespace ts::ui {

struct NoticeState;

// The table made from the chosen files, waiting for its save dialog.
struct MergedData {
    std::string spreadsheet;
    std::size_t files = 0;
};

FileDialogRequest merge_files_dialog();
FileDialogRequest spreadsheet_dialog();

void write_spreadsheet(NoticeState& notice, const MergedData& merged, const std::string& path);

}  // namespace ts::ui
