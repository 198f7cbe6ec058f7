#pragma once
// One PDF per chosen image or text file, written into a chosen folder under
// a free name. Files that are PDFs already, that the engine cannot convert
// or that cannot be written are left out and listed in one notice.
#include <optional>
#include <string>
#include <vector>

#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct Documents;
struct NoticeState;

void convert_files_into_folder(Documents& documents, NoticeState& notice,
                               std::vector<std::string> paths, const std::string& folder);

// Files already in memory have no folder to go to: nothing is written, and
// each is listed with its reason.
void convert_read_files_without_folder(Documents& documents, NoticeState& notice,
                                       std::vector<ReadFile> files);

}  // namespace ts::ui
