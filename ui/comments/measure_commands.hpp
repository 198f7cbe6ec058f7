#pragma once
// The measure commands: each opens the Measure pane; a kind chooses its
// tool and "measure.export" saves the measurements.
#include <string_view>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Every command id that begins with "measure.".
void run_measure_command(const AreaScope& scope, std::string_view id);

}  // namespace ts::ui
