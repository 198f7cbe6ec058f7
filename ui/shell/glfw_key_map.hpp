#pragma once
// ImGui's named keys mapped to GLFW key codes: the map the window shell
// runs with, and the one tests use to press keys as the real window does.
#include <imgui.h>

namespace ts::ui {

void set_glfw_key_map(ImGuiIO& io);

}  // namespace ts::ui
