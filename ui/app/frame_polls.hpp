#pragma once
// The per-frame timers of background work: the crash-recovery autosave and
// the file watch.

namespace ts::ui {

struct App;

inline constexpr double kAutosaveInterval = 60.0;

void run_timers_and_autosave(App& app, double input_time);

}  // namespace ts::ui
