#pragma once
// Stand-ins for the jobs and edits that the dialog outcome step starts on
// behalf of features not built yet: printing, exports, optimizing, text
// recognition, comparing and redaction marking. Each says it is not available and changes
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/dialog_records.hpp"

namespace ts::ui {

struct App;

// False: the printing did not start, so the Print dialog stays open.
bool start_printing(App& app);
void start_optimization(App& app);
// Writes the export into the folder on a worker.
void start_export(App& app, const ExportRequest& request, const std::string& folder);
void start_text_recognition(App& app);
void run_compare(App& app);
void mark_pages_for_redaction(App& app);
// The number of matches marked.
std::uint64_t mark_search_results_for_redaction(App& app);
}  // namespace ts::ui
