/*
 * Ties a one-point frame border on ImGui's style stack to an object's lifetime, so it must nest
 * with other style pushes.
 */
#include "ui/widgets/outlined_frames.hpp"

#include <imgui.h>

namespace ts::ui {

OutlinedFrames::OutlinedFrames() { ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f); }

OutlinedFrames::~OutlinedFrames() { ImGui::PopStyleVar(); }

}  // namespace ts::ui
