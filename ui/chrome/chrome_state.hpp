#pragma once
// The window's chrome: its size and title, full screen, the command
// palette, the window's own frame and the calls to the file manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "renderpool/worker_thread.hpp"
#include "ui/chrome/window_frame.hpp"
#include "ui/process/reveal.hpp"

namespace ts::ui {

struct Chrome {
    std::optional<std::string> held_window_state;
    bool window_sized = false;
    std::string last_window_title;
    bool full_screen = false;
    bool palette_open = false;
    std::string palette_query;
    bool system_title_bar = false;
    // Offering the system title bar needs texts for it; nothing sets them.
    std::optional<std::pair<std::string, std::string>> title_bar_texts;
    // The window's own frame (none: the system draws it) and the decorations
    // last sent (0 not yet, 1 own frame, 2 system frame).
    std::optional<WindowControls> window_controls;
    std::uint8_t decorations_applied = 0;
    std::unique_ptr<RevealCalls> reveal_calls = std::make_unique<RevealCalls>();
    // The render threads of the Combine files tool's retired pools.
    std::vector<renderpool::WorkerThread> retired_render_threads;
};

}  // namespace ts::ui
