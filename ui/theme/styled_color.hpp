#pragma once
// A palette colour as painted by custom widgets: ImGui's colour with the
// style's alpha applied, so a disabled scope dims custom painting too.
#include <imgui.h>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline ImU32 styled(Color32 color) { return ImGui::GetColorU32(to_imgui(color)); }

}  // namespace ts::ui
