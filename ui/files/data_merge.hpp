#pragma once
// Merging data files into a spreadsheet: the field values of several
// form-data files or filled PDF forms, chosen in one dialog, go into one CSV
// table saved through a second. No open document is used.
#include <cstddef>
#include <string>
#include <vector>

#include "ui/files/file_picker.hpp"
#include "ui/files/read_file.hpp"

namespace ts::ui {

struct App;

// The table made from the chosen files, waiting for its save dialog.
struct MergedData {
    std::string spreadsheet;
    std::size_t files = 0;
};

FileDialogRequest merge_files_dialog();
FileDialogRequest spreadsheet_dialog();

void pick_data_files_to_merge(App& app);
// Called with every chosen file read.
void save_spreadsheet(App& app, std::vector<ReadFile> files);
void write_spreadsheet(App& app, const MergedData& merged, const std::string& path);

}  // namespace ts::ui
