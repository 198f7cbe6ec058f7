#pragma once
// The Export menu's commands of the active document: the export tool's
// dialog for page pictures, page text or every embedded image, and the
// office formats.
#include <span>

#include "ui/export_ui/export_runs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<ExportRuns>> export_tool_commands();

}  // namespace ts::ui
