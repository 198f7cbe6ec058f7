#pragma once
// Animations by id over the input clock (ImGui::GetTime).
#include <imgui.h>

#include <optional>

namespace ts::ui {

// Moves towards 1 (target true) or 0 over `seconds` and returns the value
// eased by f(t) = t(2 - t). The first call for an id starts at the target.
float animate_bool(ImGuiContext* context, ImGuiID id, bool target, float seconds);

// Moves linearly from the value shown when the target last changed to the
// target over `seconds` (0 = jump). The first call starts at the target.
float animate_value(ImGuiContext* context, ImGuiID id, float target, float seconds);

// Whether an animation drawn in the context's current frame has not reached
// its target yet: the shell then draws the next frame without waiting for
// input, so nothing stops half way.
bool animation_running(ImGuiContext* context);

// For an animation without an end (a busy spinner) drawn this frame: the
// shell draws the next frame too.
void keep_animating(ImGuiContext* context);

// For a change due some time after the last input (a tooltip that shows
// once the pointer has rested on its item): asks for a frame `seconds`
// from now; the earliest of a frame's requests counts.
void wake_after(ImGuiContext* context, double seconds);

// After a frame: the seconds until the frame it asked for with wake_after,
// when it asked for one. The shell draws that frame without input.
std::optional<double> wake_wanted_in(ImGuiContext* context);

}  // namespace ts::ui
