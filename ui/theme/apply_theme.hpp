#pragma once
// Installs a theme: the palette in the context memory, ImGui's colours and
// geometry, and the toolkit style's shadows, text styles and delays. One
// style serves both light and dark (ImGui keeps only one).
#include <imgui.h>

namespace ts::ui {

void apply_theme(ImGuiContext* context, bool dark);

}  // namespace ts::ui
