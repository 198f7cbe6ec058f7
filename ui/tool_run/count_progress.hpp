#pragma once
// The progress box of a run counted in steps: "… {d} of {t}" with its bar.
#include <string_view>

#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

// `english` translated with {d} and {t} filled; Cancel while `cancellable`
// and not pressed yet.
ProgressNotice count_progress_notice(std::string_view english, ToolRunCount count,
                                     bool cancellable);

template <typename Outcome>
ProgressNotice count_progress_notice(std::string_view english,
                                     const ToolRun<ToolRunCount, Outcome>& run, bool cancellable) {
    const auto [count, cancelling] = peek_tool_run(run);
    return count_progress_notice(english, count, cancellable && !cancelling);
}

}  // namespace ts::ui
