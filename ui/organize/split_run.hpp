#pragma once
// Split document's parts cut on a worker of their own ("tessolan-split")
// from a copy of the document taken in the frame; a later frame takes the
// named parts and asks for their folder. Cancel, or a newer split, drops
// them.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine_error.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

using SplitCount = ToolRunCount;

using SplitOutcome = std::expected<std::vector<ResultFile>, engine::EngineError>;
using SplitRun = ToolRun<SplitCount, SplitOutcome>;

struct SplitRuns {
    std::optional<SplitRun> current;  // the split whose parts will be saved
    // Splits a newer one replaced: told to stop and let go once they have,
    // so that the frame never waits for a part being cut.
    std::vector<SplitRun> dropped;
};

// Makes `run` the current split; one running before stops unseen.
void track_split(SplitRuns& runs, SplitRun run);

// Once a frame: the finished split's parts go to the folder dialog ("Choose
// a folder for the split files"), its error to "Couldn't split: {e}"; a
// cancelled one says nothing.
void poll_split(SplitRuns& runs, const AreaScope& scope);

// "Splitting… {d} of {t}" while a split runs, and its Cancel.
std::optional<ProgressNotice> split_progress(const SplitRuns& runs);
OptimizationCancel* split_cancel(SplitRuns& runs);

}  // namespace ts::ui
