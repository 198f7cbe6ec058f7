#pragma once
// The progress of an export running on its own thread.
#include <cstdint>
#include <mutex>
#include <string>

namespace ts::ui {

struct NoticeState;

// "Exporting… {d} of {t}" in the notice, its display time restarted so that
// it stays up while the export runs; nothing for a total below 2.
void show_export_count(NoticeState& notice, std::uint64_t done, std::uint64_t total);

// Shared with an export thread, which writes it under `lock`.
struct ExportProgress {
    enum class State { NotCounting, Counting, Finished };
    std::mutex lock;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    State state = State::NotCounting;
    std::string message;  // when finished
};

}  // namespace ts::ui
