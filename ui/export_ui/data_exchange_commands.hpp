#pragma once
// The commands that move comment and form data in and out of the active
// document: importing a data file, exporting the comments or the form data,
// and merging data files into a spreadsheet.
#include <span>

#include "ui/export_ui/export_runs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<ExportRuns>> data_exchange_commands();

}  // namespace ts::ui
