#pragma once
// The comment summary: a new PDF listing the active document's comments in
// the order chosen in the Summarize Options dialog, opened as a new
// unsaved tab. The comments are copied in the frame and the PDF is made on
// a worker of its own ("tessolan-summary"); a later frame opens it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine_error.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

using CommentSummaryOutcome = std::expected<cos::SharedBytes, engine::EngineError>;
using CommentSummaryRun = ToolRun<std::monostate, CommentSummaryOutcome>;

struct CommentSummaryRuns {
    std::optional<CommentSummaryRun> current;  // the summary that will open
    std::string name;                          // the current one's document name
    // Summaries a newer one replaced, let go once they have ended.
    std::vector<CommentSummaryRun> dropped;
};

// Starts the summary of the active document's comments in `order` (the
// Summarize Options dialog's choice, 0 to 3).
void create_comment_summary(CommentSummaryRuns& runs, const AreaScope& scope, std::uint8_t order);

// Once a frame: the finished summary opens ("Created a comment summary"),
// its error shows "Couldn't summarize comments: {e}"; a cancelled one says
// nothing.
void poll_comment_summary(CommentSummaryRuns& runs, const AreaScope& scope);

// "Summarizing comments…" while a summary is made, and its Cancel.
std::optional<ProgressNotice> comment_summary_progress(const CommentSummaryRuns& runs);
OptimizationCancel* comment_summary_cancel(CommentSummaryRuns& runs);

}  // namespace ts::ui
