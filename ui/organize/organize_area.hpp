#pragma once
// The organize area's part of the program: the Split document and Extract
// pages runs, and the Page menu's commands over the scope.
#include <span>

#include "ui/organize/extract_run.hpp"
#include "ui/organize/split_run.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct OrganizeArea {
    SplitRuns split_runs;      // Split document cutting its parts
    ExtractRuns extract_runs;  // Extract pages copying them out
};

std::span<const AreaCommand<OrganizeArea>> organize_commands();

}  // namespace ts::ui
