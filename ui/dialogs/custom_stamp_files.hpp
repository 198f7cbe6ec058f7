#pragma once
// A file chosen for a new custom stamp: read, checked against the size limit
// and handed to the Create Custom Stamp dialog.
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// The file dialog's answer: the first path, if any, is read.
void on_stamp_file_chosen(PendingStamp& stamp, const AreaScope& scope,
                          const std::vector<std::string>& paths);

// Reads the file and hands it to begin_custom_stamp; a failed read becomes
// the notice.
void read_stamp_file(PendingStamp& stamp, const AreaScope& scope, const std::string& path);

// Opens the Create Custom Stamp dialog for the bytes, with the default
// category (the last stamp's, else "My stamps") and name; above 4 MiB the
// notice says the file is too large and nothing else changes.
void begin_custom_stamp(PendingStamp& stamp, const AreaScope& scope, std::string file,
                        cos::SharedBytes bytes);

}  // namespace ts::ui
