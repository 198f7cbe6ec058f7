#pragma once
// Polls as the frames do until the result files being written into a
// folder have been written and their outcomes have landed.
#include <chrono>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/folder_writes.hpp"

namespace ts::ui {

// False when they were still running after a minute.
inline bool finish_file_runs(App& app) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        poll_folder_writes(app);
        if (app.folder_writes.running.empty()) return true;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::yield();
    }
}

}  // namespace ts::ui
