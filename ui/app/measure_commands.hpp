#pragma once
// The measure commands: each opens the Measure pane; a kind chooses its
// tool and "measure.export" saves the measurements.
#include <string_view>

namespace ts::ui {

struct App;

// Every command id that begins with "measure.".
void run_measure_command(App& app, std::string_view id);

}  // namespace ts::ui
