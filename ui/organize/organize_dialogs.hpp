#pragma once
// The organize area's dialogs in the program: Extract pages, Rotate Pages
// and Split document. Each is drawn by its body in the dialogs' folder,
// which leaves the choice in the dialog's settings; before the dialog
// closes, the area's run takes the choice.
#include <span>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct ExtractDialogState;
struct ExtractRuns;
struct RotatePagesState;
struct SplitDialogState;
struct SplitRuns;

// Extract pages over its settings and the extracts it starts.
struct ExtractRecords {
    ExtractDialogState& dialog;
    ExtractRuns& runs;
};

// Split document over its settings and the splits it starts.
struct SplitRecords {
    SplitDialogState& dialog;
    SplitRuns& runs;
};

std::span<const DialogEntry<ExtractRecords>> extract_dialogs();
// Rotate Pages turns the pages in the frame, over its settings alone.
std::span<const DialogEntry<RotatePagesState>> rotate_pages_dialogs();
std::span<const DialogEntry<SplitRecords>> split_dialogs();

}  // namespace ts::ui
