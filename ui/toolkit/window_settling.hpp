#pragma once
// Windows the toolkit hid this frame to measure their size (a popup that
// just opened, a new auto-sized window) show only in the next frame, which
// an idle loop must still draw.
#include <imgui.h>

namespace ts::ui {

bool windows_settling(ImGuiContext* context);

}  // namespace ts::ui
