#pragma once
// The page command a menu or bar drawn inside the page view queued on the
// active tab, carried out at a fixed point of the next frame.
#include <cstddef>
#include <functional>
#include <string_view>

namespace ts::ui {

struct AreaScope;

// What a queued action asks of the rest of the program: saving a tab, and
// running a command by its id.
struct TabActionServices {
    std::function<void(std::size_t tab_index)> save_tab;
    std::function<void(std::string_view command)> run_command;
};

// Applies the active tab's pending edit (a refusal drops the commands
// queued for this frame), then takes and runs its queued action once. The
// result is the pending edit's.
bool run_pending_tab_action(const AreaScope& scope, const TabActionServices& services);

}  // namespace ts::ui
