#pragma once
// The colour the window system fills the window with until the program
// draws its first frame: the interface's background, not black.
#include <imgui.h>

struct GLFWwindow;

namespace ts::ui {

// On X11 the window's background pixel; elsewhere nothing.
void set_window_background(GLFWwindow* window, ImVec4 colour);

}  // namespace ts::ui
