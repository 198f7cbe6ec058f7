#pragma once
// The edit running on its worker, cancelled ones not yet ended, and the
// page clipboard.
#include <chrono>
#include <optional>
#include <vector>

#include "ui/editing/page_clipboard.hpp"
#include "ui/editing/running_edit.hpp"

namespace ts::ui {

struct Editing {
    std::optional<RunningEdit> running_edit;
    std::vector<RunningEdit> cancelled_edits;
    // How long an edit may hold the frame before it goes on in the
    // background; none: until it has ended (headless runs and tests).
    std::optional<std::chrono::milliseconds> edit_frame_wait;
    PageClipboard page_clipboard;
};

}  // namespace ts::ui
