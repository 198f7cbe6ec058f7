#pragma once
// The per-frame timers and polls of background work: the crash-recovery
// autosave, the file watch and the export progress.
#include <cstdint>
#include <memory>

#include "ui/files/export_progress.hpp"

namespace ts::ui {

struct App;

inline constexpr double kAutosaveInterval = 60.0;
inline constexpr double kExportRepaintDelay = 0.2;

void run_timers_and_autosave(App& app, double input_time);

// Shows the export's progress or its final message.
void poll_export_progress(App& app);

}  // namespace ts::ui
