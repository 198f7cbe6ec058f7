#pragma once
// Polls as the frames do until the workers of the file actions (result
// files written into a folder, one PDF per file, one PDF from several
// files) have handed over their outcomes and those have landed.
#include <chrono>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/folder_writes.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/create_combined.hpp"

namespace ts::ui {

// False when they were still running after a minute.
inline bool finish_file_runs(App& app) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        poll_folder_writes(app);
        poll_conversions(app.transfers, app.notice);
        poll_combined_creations(app.combined_creations, area_scope(app));
        if (app.folder_writes.running.empty() && app.transfers.conversions.empty() &&
            app.combined_creations.empty())
            return true;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::yield();
    }
}

}  // namespace ts::ui
