#pragma once
// The progress of an export running on its own thread.
#include <cstdint>
#include <mutex>
#include <string>

namespace ts::ui {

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
