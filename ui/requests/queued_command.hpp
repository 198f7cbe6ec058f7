#pragma once
// A shortcut pressed while a text edit was open: it runs in the next frame,
// and only where it was pressed.
#include <cstdint>
#include <string_view>

namespace ts::ui {

struct QueuedCommand {
    std::string_view id;         // a row of the command table
    bool with_tab = false;       // a tab was active when it was queued
    std::uint64_t document = 0;  // that tab's document
};

}  // namespace ts::ui
