#pragma once
// What the Pages tab of the side panel keeps for one tab.
#include <cstdint>
#include <optional>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// The current page the Pages tab saw last (a change scrolls the tab to the
// new current page).
struct PagesTabRecord {
    std::optional<std::uint64_t> pages_tab_seen_page;
};

}  // namespace ts::ui
