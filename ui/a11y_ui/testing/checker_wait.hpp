#pragma once
// Takes in the accessibility check running on its worker once it has ended,
// as the frames do.
#include <chrono>
#include <thread>

#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"

namespace ts::ui::testing {

// False when the check went on for a minute.
inline bool check_taken(App& app) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.panels.accessibility.check) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::yield();
        take_accessibility_check(accessibility_scope(app));
    }
    return true;
}

}  // namespace ts::ui::testing
