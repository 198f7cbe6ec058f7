#pragma once
// The compare area's record in the program, its command that asks for the
// Compare Files dialog, and that dialog: choosing the older document, and
// the comparison its OK starts once the dialog has closed.
#include <optional>
#include <span>

#include "ui/compare_ui/compare_run.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct CompareRuns {
    std::optional<DocumentId> old_choice;  // the older version chosen last
    std::optional<CompareJob> job;         // the comparison running
    CompareReportRuns reports;             // the comparison's report being made
    bool files_confirmed = false;          // the dialog's OK of this frame
};

std::span<const AreaCommand<CompareRuns>> compare_commands();
std::span<const DialogEntry<CompareRuns>> compare_dialogs();

}  // namespace ts::ui
