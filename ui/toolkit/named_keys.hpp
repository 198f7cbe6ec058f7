#pragma once
// Key state by ImGui's named keys. ImGui 1.86 indexes its key state by the
// backend's key codes (GLFW's in the program), so a named key is looked up
// through io.KeyMap; ImGui::IsKeyPressed(ImGuiKey_Enter) would read an
// unrelated slot.
#include <imgui.h>

namespace ts::ui {

// A press of the named key this frame (repeats only when asked for);
// false for a key the backend does not map.
bool named_key_pressed(ImGuiKey key, bool repeat = false);
// The named key held down now; false for a key the backend does not map.
bool named_key_down(ImGuiKey key);

// Enter or keypad Enter pressed this frame.
bool enter_pressed();

}  // namespace ts::ui
