#pragma once
// The export tool's dialog in the program: Export to Image, to Text and
// All Images, drawn by its body in the dialogs' folder. Its Export, before
// the dialog closes, commits the text being typed, checks that the
// document allows copying, then asks for the folder the export writes into.
#include <span>

#include "ui/export_ui/export_runs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct ExportDialogState;

// The settings kept from one export to the next, and the exports started.
struct ExportRecords {
    ExportDialogState& dialog;
    ExportRuns& runs;
};

std::span<const DialogEntry<ExportRecords>> export_dialogs();

}  // namespace ts::ui
