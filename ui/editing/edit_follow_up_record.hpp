#pragma once
// What the applying of a tab's pending edit does after it, as the page tools
// that made the edit asked: the newest comment to select and the one-use tool
// to leave. The tools set it; applying the edit takes it.
#include <cstdint>
#include <optional>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct EditFollowUpRecord {
    // The page whose newest comment is selected once the pending edit applied.
    std::optional<std::uint64_t> select_after_pending;
    // The tool placed one comment and is left after it (unless kept).
    bool one_shot_tool = false;
};

}  // namespace ts::ui
