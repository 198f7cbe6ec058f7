#pragma once
// What applying an edit does after it, as the page tools that made the edit
// asked: the one-use tool to leave. The tools set it; applying the edit
// takes it.
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct EditFollowUpRecord {
    // The tool placed one comment and is left after it (unless kept).
    bool one_shot_tool = false;
};

}  // namespace ts::ui
