#pragma once
// An input that was just opened (a form field's editor after a click or a
// Tab) takes the keyboard only some frames later: ImGui 1.86 moves the focus
// a frame or two after it is asked for, and an input ignores the keys of the
// frame it becomes active in. Keys pressed meanwhile (Ctrl+A right after the
// click) would reach no input, so the shell keeps them queued while one is
// waiting.
#include <imgui.h>

namespace ts::ui {

// In a frame where an input is waiting for the keyboard: the keys and
// characters not yet handed to the toolkit wait for a later frame.
void hold_keys_for_input(ImGuiContext* context);

// After the frame is drawn: whether it asked the keys to wait.
bool keys_held_for_input(ImGuiContext* context);

}  // namespace ts::ui
