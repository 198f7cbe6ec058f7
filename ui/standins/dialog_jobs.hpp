#pragma once
// Stand-ins for the jobs and edits that the dialog outcome step starts on
// behalf of features not built yet: printing, exports, optimizing, text
// recognition and comparing. Each says it is not available and changes
// nothing.
#include <cstdint>
#include <string>

#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct ExportRequest;

// False: the printing did not start, so the Print dialog stays open.
bool start_printing(NoticeState& notice);
void start_optimization(NoticeState& notice);
// Writes the export into the folder on a worker.
void start_export(NoticeState& notice, const ExportRequest& request, const std::string& folder);
void start_text_recognition(NoticeState& notice);
void run_compare(NoticeState& notice);

}  // namespace ts::ui
