#pragma once
// The per-frame timers and polls of background work: the crash-recovery
// autosave, the file watch and the export progress.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ts::ui {

struct App;

inline constexpr double kAutosaveInterval = 60.0;
inline constexpr double kExportRepaintDelay = 0.2;

// Shared with an export thread, which writes it under `lock`.
struct ExportProgress {
    enum class State { NotCounting, Counting, Finished };
    std::mutex lock;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    State state = State::NotCounting;
    std::string message;  // when finished
};

void run_timers_and_autosave(App& app, double input_time);

// Shows the export's progress or its final message.
void poll_export_progress(App& app);

}  // namespace ts::ui
