#pragma once
#include <imgui.h>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

// Where the palette lives in the context memory.
inline ImGuiID theme_memory_id() {
    static const ImGuiID id = memory_id("tessolan-theme");
    return id;
}

}  // namespace ts::ui
