#pragma once
// What the Organize Pages view keeps for one tab: its range field.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// The Organize Pages range field: its text, the message of a refused
// range, and the selection it last showed (a change made elsewhere
// rewrites the text).
struct OrganizeTabRecord {
    std::string organize_range_text;
    std::optional<std::string> organize_range_error;
    std::set<std::uint64_t> organize_seen_selection;
};

}  // namespace ts::ui
