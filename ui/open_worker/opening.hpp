#pragma once
// Documents being opened on the worker; the worker goes first when the
// record is dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct Opening {
    std::uint64_t last_open_job_id = 0;
    // The latest job whose document was shown on opening: the workers may
    // finish an earlier-named file after a later one, which stays shown.
    std::uint64_t newest_shown_open_job = 0;
    std::vector<PendingOpen> pending_opens;
    std::unique_ptr<OpenWorkerThread> open_worker;
    std::optional<double> open_progress_since;  // input time the waiting began
};

}  // namespace ts::ui
