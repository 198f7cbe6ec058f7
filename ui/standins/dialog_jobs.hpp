#pragma once
// Stand-ins for the jobs and edits that the dialog outcome step starts on
// behalf of features not built yet: exports and text recognition. Each
// says it is not available and changes nothing.
#include <cstdint>
#include <string>

#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct ExportRequest;

// Writes the export into the folder on a worker.
void start_export(NoticeState& notice, const ExportRequest& request, const std::string& folder);
void start_text_recognition(NoticeState& notice);

}  // namespace ts::ui
