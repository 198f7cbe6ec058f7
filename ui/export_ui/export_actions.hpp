#pragma once
// The exports of the active document (office formats, comments and form
// data), the import of data into it, and the merge of data files into a
// spreadsheet: each asks for its file and finishes in its continuation.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/data_exchange.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

// Format 0 to 3 (docx, pptx, html, rtf); anything else is ignored. The
// export runs on a worker unless the scope works synchronously.
void export_document_as(const AreaScope& scope, std::uint8_t format);
// Once a frame: the count of the oldest export running, and the save dialog
// of each export that has finished.
void poll_office_exports(const AreaScope& scope);

void export_comment_or_form_data(const AreaScope& scope, bool comments, bool form_data);
void export_data_to_path(const AreaScope& scope, const DataExport& request,
                         const std::string& path);
void pick_data_to_import(const AreaScope& scope);
void import_data_from_path(const AreaScope& scope, const std::string& path);

void pick_data_files_to_merge(const AreaScope& scope);
// The data files of a form-data merge: a failure names the file only.
void read_data_files_to_merge(const AreaScope& scope, const std::vector<std::string>& paths);
// Called with every chosen file read.
void save_spreadsheet(const AreaScope& scope, std::vector<ReadFile> files);

}  // namespace ts::ui
