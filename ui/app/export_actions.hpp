#pragma once
// The exports of the active document (office formats, comments and form
// data), the import of data into it, and the merge of data files into a
// spreadsheet: each asks for its file and finishes in its continuation.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/data_exchange.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;

// Format 0 to 3 (docx, pptx, html, rtf); anything else is ignored. The
// export runs on a worker unless the App works synchronously.
void export_document_as(App& app, std::uint8_t format);
// Once a frame: the count of the oldest export running, and the save dialog
// of each export that has finished.
void poll_office_exports(App& app);

void export_comment_or_form_data(App& app, bool comments, bool form_data);
void export_data_to_path(App& app, const DataExport& request, const std::string& path);
void pick_data_to_import(App& app);
void import_data_from_path(App& app, const std::string& path);

void pick_data_files_to_merge(App& app);
// Called with every chosen file read.
void save_spreadsheet(App& app, std::vector<ReadFile> files);

}  // namespace ts::ui
