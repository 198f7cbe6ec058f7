#pragma once
// Frames of the App as the program's shell runs them, reading the Inspector
// panel as the user would: for tests that watch what it shows while a
// worker reports back.
#include <imgui.h>

#include <chrono>
#include <string>

#include "ui/testing/docked_panels.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"

namespace ts::ui {

// One frame; the text the Inspector panel logs in it.
inline std::string inspector_frame(AppFrames& frames) {
    std::string text;
    frames.shell.frame([&](ShellContext& context) {
        frame_logic(frames.app, context);
        frame_ui(frames.app, context);
        ImGui::Begin("probe");
        text = logged_text([&] { show_inspector_panel(frames.app); });
        ImGui::End();
    });
    return text;
}

// Frames as the shell asks for them, until `done`; false when none is asked
// for within `longest`.
template <typename Done>
bool inspector_frames_until(AppFrames& frames, std::chrono::seconds longest, Done done) {
    while (!done()) {
        if (!frames.shell.wait_for_next_frame(longest)) return false;
        inspector_frame(frames);
    }
    return true;
}

}  // namespace ts::ui
